// Writes a file of stations for the batch solver, one a line, always the same for the same
// kind, length and seed (a Mersenne Twister and the C library's printf only):
//
//   station_files ratio   LINES [SEED]   stations as an amateur would type them, the
//                                        signal-to-noise ratio unknown on every line
//   station_files mixed   LINES [SEED]   whole stations (the ratio worked out and rounded to
//                                        two places) with the -1 in column 1, 2, ..., 9 in turn
//   station_files failing LINES [SEED]   stations that fail and odd lines: illegal function
//                                        calls, overflows, divisions by zero, the other number
//                                        forms, values that do not read, wrong field counts,
//                                        lines too long, blank and comment lines, DOS line ends
//
// The file goes to standard output.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::mt19937_64 random_bits;  // NOLINT(cert-msc32-c,cert-msc51-cpp): seeded in main, on purpose

// Uniform in [low, high), from the top 53 bits: the same numbers with every C++ library.
double Uniform(double low, double high) {
  return low + (high - low) * static_cast<double>(random_bits() >> 11) * 0x1p-53;
}

// 0 to count - 1.
int Choice(int count) { return static_cast<int>(random_bits() % static_cast<unsigned>(count)); }

std::string Printed(const char* format, double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

// The eight known values of a station and its ratio, in double: the figures of the ratio file.
struct Station {
  std::array<double, 10> value{};  // 1 to 9
};

Station RandomStation() {
  Station s;
  s.value[1] = Uniform(10, 2000);
  s.value[2] = Uniform(0, 3);
  s.value[3] = Uniform(10, 40);
  s.value[4] = Uniform(250, 254);
  s.value[5] = Uniform(10, 40);
  s.value[6] = Uniform(0, 2);
  s.value[7] = Uniform(0.2, 3);
  s.value[8] = Uniform(10, 3000);
  return s;
}

// The columns as typed: one, two, one, two, one, two, two and no decimal places.
constexpr std::array<const char*, 10> kColumnFormat = {"",     "%.1f", "%.2f", "%.1f", "%.2f",
                                                       "%.1f", "%.2f", "%.2f", "%.0f", "%.2f"};

std::array<std::string, 10> Typed(const Station& s) {
  std::array<std::string, 10> text;
  for (std::size_t i = 1; i <= 9; ++i) text[i] = Printed(kColumnFormat[i], s.value[i]);
  return text;
}

// The ratio of the station as typed, in double.
double Ratio(const std::array<std::string, 10>& text) {
  std::array<double, 10> v{};
  for (std::size_t i = 1; i <= 8; ++i) v[i] = std::strtod(text[i].c_str(), nullptr);
  const double p = 10 * std::log10(v[1]);
  const double l = std::pow(10, v[6] / 10);
  const double tr = 290 * (std::pow(10, v[7] / 10) - 1);
  const double ts = 60 + 290 * (l - 1) + l * tr;
  const double n = 10 * std::log10(1.38e-23 * ts * v[8]);
  return p - v[2] + v[3] - v[4] + v[5] - n;
}

std::string Joined(const std::array<std::string, 10>& text, char separator = ',') {
  std::string line = text[1];
  for (std::size_t i = 2; i <= 9; ++i) line += separator + text[i];
  return line;
}

std::string RatioLine() {
  std::array<std::string, 10> text = Typed(RandomStation());
  text[9] = "-1";
  return Joined(text);
}

// A whole station whose ratio is at least 0.5 dB (a known negative ratio would be the unknown).
std::array<std::string, 10> WholeStation() {
  for (;;) {
    std::array<std::string, 10> text = Typed(RandomStation());
    const double ratio = Ratio(text);
    if (ratio < 0.5) continue;
    text[9] = Printed("%.2f", ratio);
    return text;
  }
}

std::string MixedLine(long number) {
  std::array<std::string, 10> text = WholeStation();
  text[static_cast<std::size_t>(number % 9) + 1] = "-1";
  return Joined(text);
}

// A single-precision value from random bits (finite), as %.9g: every magnitude.
std::string WildValue() {
  for (;;) {
    const auto bits = static_cast<std::uint32_t>(random_bits());
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) return Printed(Choice(2) == 0 ? "%.9g" : "%.6g", value);
  }
}

// A decimal with many digits: past the 18 that count, long fractions, big exponents.
std::string LongDecimal() {
  std::string text;
  const int before = Choice(25);
  const int after = Choice(25);
  for (int i = 0; i < before; ++i) text += static_cast<char>('0' + Choice(10));
  if (after > 0 || Choice(2) == 0) text += '.';
  for (int i = 0; i < after; ++i) text += static_cast<char>('0' + Choice(10));
  if (Choice(3) == 0) {
    text += Choice(2) == 0 ? 'E' : 'd';
    text += std::to_string(Choice(90) - 45);
  }
  return text;
}

// A number in one of the other forms a field may take.
std::string OddForm() {
  static const std::array<const char*, 40> kForms = {
      "1D3",      "1d2",    "&HFF",   "&hff",    "&O17",   "&17",    "&H-10",       "&HFFFF",
      "5%",       "5&",     "5!",     "5#",      "5 %",    "1 000",  " 2 5 0 ",     "+5",
      "5.",       ".5",     "-0",     "1E",      "E5",     "1e3",    "1E+3",        "1E-46",
      "1.5E-45",  "&H7FFF", "&H8000", "&H10000", "32767%", "32768&", "&HFFFFFFFF&", "0.1",
      "00012.50", " 3\t",   "7.5e-1", ".",       "",       "&",      "&H",          "3.4028235E38"};
  return kForms[static_cast<std::size_t>(Choice(static_cast<int>(kForms.size())))];
}

// A text that does not read, or reads as a fault of its own.
std::string BadForm() {
  static const std::array<const char*, 16> kForms = {
      "abc",    "12abc",   "1.2.3",       "--5", "5.5%", "1E3%", "1E39", "1E400",
      "1E400%", "-3.5E38", "&HFFFFFFFFF", "5%%", "1,5",  "0x10", "inf",  "nan"};
  return kForms[static_cast<std::size_t>(Choice(static_cast<int>(kForms.size())))];
}

std::string FailingLine(long number) {
  std::array<std::string, 10> text = WholeStation();
  const auto unknown = static_cast<std::size_t>(Choice(9)) + 1;
  text[unknown] = "-1";
  switch (Choice(24)) {
    case 0:  // ln of a transmit power of 0 or below
      text[1] = Choice(2) == 0 ? "0" : "-5";
      text[9] = "-1";
      return Joined(text);
    case 1:  // a bandwidth of 0: division by zero where it divides, ln of 0 where it is logged
      text[8] = "0";
      return Joined(text);
    case 2:  // a transmit power from a ratio far too large, or a huge path loss
      text[1] = "-1";
      text[9] = Printed("%.1f", Uniform(300, 900));
      return Joined(text);
    case 3:  // wild magnitudes in every column
      for (std::size_t i = 1; i <= 9; ++i) text[i] = WildValue();
      text[unknown] = "-1";
      return Joined(text);
    case 4:  // long decimals in every column
      for (std::size_t i = 1; i <= 9; ++i) text[i] = LongDecimal();
      text[unknown] = "-" + LongDecimal();
      return Joined(text);
    case 5:
    case 6:  // one column in another form
      text[static_cast<std::size_t>(Choice(9)) + 1] = OddForm();
      return Joined(text);
    case 7:  // one column that does not read
      text[static_cast<std::size_t>(Choice(9)) + 1] = BadForm();
      return Joined(text);
    case 8: {  // too few or too many fields
      const int count = Choice(2) == 0 ? Choice(9) : 10 + Choice(3);
      std::string line;
      for (int i = 0; i < count; ++i) line += (i > 0 ? "," : "") + Printed("%.1f", Uniform(0, 99));
      return line;
    }
    case 9: {  // blank-separated, with tabs and runs of blanks
      std::string line;
      for (std::size_t i = 1; i <= 9; ++i) line += text[i] + (Choice(3) == 0 ? "\t " : " ");
      return line;
    }
    case 10:  // blank-separated with a wrong count
      return Joined(text, ' ') + (Choice(2) == 0 ? " 7" : " x 8");
    case 11: {  // now and then longer than 4096 characters, or exactly that long (blanks first)
      std::string line = Joined(text);
      if (Choice(10) != 0) return line;
      const std::size_t length =
          Choice(2) == 0 ? 4096 : 4097 + static_cast<std::size_t>(Choice(3000));
      line.insert(0, length - line.size(), ' ');
      return line;
    }
    case 12:  // blank lines and comments
      return Choice(2) == 0 ? std::string(static_cast<std::size_t>(Choice(4)), ' ')
                            : "  # station " + std::to_string(number);
    case 13:  // nothing negative
      text[unknown] = Printed("%.1f", Uniform(0, 50));
      return Joined(text);
    case 14:  // several negatives: the last one is solved
      text[static_cast<std::size_t>(Choice(9)) + 1] = Printed("%.1f", -Uniform(0, 50));
      return Joined(text);
    case 15:  // a DOS line end
      return Joined(text) + "\r";
    case 16:  // empty fields
      text[static_cast<std::size_t>(Choice(9)) + 1] = "";
      return Joined(text);
    case 17:  // the receive side made impossible: solved temperatures of 0 or below
      text[9] = Printed("%.1f", Uniform(60, 200));
      return Joined(text);
    case 18:  // bytes outside ASCII and a NUL in a field
      text[static_cast<std::size_t>(Choice(9)) + 1] =
          Choice(2) == 0 ? std::string("5\xe9") : std::string("5\0", 2);
      return Joined(text);
    case 19: {  // blanks around fields and inside numbers
      for (std::size_t i = 1; i <= 9; ++i) {
        if (Choice(3) == 0) text[i] = " " + text[i] + "  ";
      }
      return Joined(text);
    }
    case 20:  // zero and minus zero among the values
      text[static_cast<std::size_t>(Choice(9)) + 1] = Choice(2) == 0 ? "0" : "-0";
      return Joined(text);
    default:  // an ordinary station
      return Joined(text);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: station_files ratio|mixed|failing LINES [SEED]\n", stderr);
    return 2;
  }
  const std::string kind = argv[1];
  const long lines = std::atol(argv[2]);
  random_bits.seed(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 12);
  static std::array<char, 1 << 16> buffer;
  std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size());
  for (long number = 0; number < lines; ++number) {
    std::string line;
    if (kind == "ratio") {
      line = RatioLine();
    } else if (kind == "mixed") {
      line = MixedLine(number);
    } else if (kind == "failing") {
      line = FailingLine(number);
    } else {
      std::fprintf(stderr, "station_files: no kind '%s'\n", kind.c_str());
      return 2;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

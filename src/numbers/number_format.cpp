#include "numbers/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

// {fmt}, header-only: the exact decimal digits of a double at a given precision, correctly
// rounded, without the C++ library's floating-point to_chars (which libc++ lacks). The format is
// compiled, so that only the writer of a double is linked, not the parser of format strings and
// the writers of every other type (about a third of the web page's program).
#include <fmt/compile.h>

#include "numbers/float_bits.h"

namespace emecalc {
namespace {

// A decimal significand as shown: value = digits (read as an integer) times 10^exponent.
// The digits of a value that is not finite ("1#INF" and the like) travel the same way.
struct ShownSignificand {
  char digits[16] = {};  // most significant first; only the first count are used
  int count = 0;         // n, the number of digits in use
  int exponent = 0;      // e, the power of ten of the last digit in use
};

constexpr int kShownDigits = 7;

// An unsigned 128-bit integer: wide enough for the exact products below.
__extension__ using Wide = unsigned __int128;

constexpr std::uint64_t kSixteenDigits = 10'000'000'000'000'000ULL;  // 10^16
constexpr std::uint64_t kFifteenDigits = kSixteenDigits / 10;        // 10^15

// 10^k for k from 0 to 38.
constexpr std::array<Wide, 39> PowersOfTen() {
  std::array<Wide, 39> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}
constexpr std::array<Wide, 39> kPowersOfTen = PowersOfTen();

Wide PowerOfTen(int k) { return kPowersOfTen[static_cast<std::size_t>(k)]; }

// value * 10^k for value = m * 2^q, as its integer part and how the rest compares with one
// half (-1 below, 0 equal, 1 above). Nothing when the exact product does not fit 128 bits.
struct ScaledValue {
  Wide whole = 0;
  int rest_against_half = -1;
};

std::optional<ScaledValue> Scale(std::uint32_t m, int q, int k) {
  ScaledValue scaled;
  if (q >= 0 && k >= 0) {
    if (q > 50 || k > 16) return std::nullopt;  // beyond 10^16 anyway
    scaled.whole = (Wide{m} << q) * PowerOfTen(k);
    return scaled;
  }
  if (q < 0 && k >= 0) {
    const int shift = -q;
    if (k > 31 || shift > 127) return std::nullopt;  // 2^24 * 10^31 < 2^128
    // Up to 10^19 the power fits 64 bits and the product is one multiplication.
    const Wide product =
        k <= 19 ? Wide{m} * static_cast<std::uint64_t>(PowerOfTen(k)) : Wide{m} * PowerOfTen(k);
    scaled.whole = product >> shift;
    const Wide rest = product - (scaled.whole << shift);
    const Wide half = Wide{1} << (shift - 1);
    scaled.rest_against_half = rest < half ? -1 : rest == half ? 0 : 1;
    return scaled;
  }
  if (q >= 0 && k < 0) {
    if (k < -38 || q > 104) return std::nullopt;
    const Wide value = Wide{m} << q;
    const Wide divisor = PowerOfTen(-k);
    scaled.whole = value / divisor;
    const Wide twice_rest = (value - scaled.whole * divisor) * 2;
    scaled.rest_against_half = twice_rest < divisor ? -1 : twice_rest == divisor ? 0 : 1;
    return scaled;
  }
  return std::nullopt;  // below 2^23 and above 10^15 at once: cannot happen
}

// A decimal significand as an integer: value = digits * 10^exponent.
struct DecimalForm {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// The 16-digit form with exact integer arithmetic, for the magnitudes where it fits in 128
// bits (from about 10^-16 up to the largest single); nothing below them. The digits are an
// integer of exactly 16 digits, trailing zeros included.
std::optional<DecimalForm> ExactSixteenDigitForm(std::uint32_t magnitude_bits) {
  const int biased_exponent = static_cast<int>(magnitude_bits >> 23);
  std::uint32_t m = magnitude_bits & 0x007FFFFF;
  int q = -149;
  if (biased_exponent != 0) {
    m |= 0x00800000;
    q = biased_exponent - 150;
  }
  // The decimal exponent of the first digit, from the binary one; corrected below.
  const int binary_exponent = q + 31 - std::countl_zero(m);
  int first_digit_exponent = (binary_exponent * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<ScaledValue> scaled = Scale(m, q, 15 - first_digit_exponent);
    if (!scaled) return std::nullopt;
    if (scaled->whole < kFifteenDigits) {
      --first_digit_exponent;
      continue;
    }
    if (scaled->whole >= kSixteenDigits) {
      ++first_digit_exponent;
      continue;
    }
    auto digits = static_cast<std::uint64_t>(scaled->whole);
    // To nearest; an exact tie goes to the even neighbour.
    if (scaled->rest_against_half > 0 || (scaled->rest_against_half == 0 && (digits & 1) != 0))
      ++digits;
    int exponent = first_digit_exponent - 15;
    if (digits == kSixteenDigits) {
      digits = kFifteenDigits;
      ++exponent;
    }
    return DecimalForm{digits, exponent};
  }
  return std::nullopt;
}

// The magnitude rounded to 16 significant digits, to nearest: an integer of exactly 16 digits.
// A single-precision value is exact as a double, so this is the 16-digit form of the value itself.
DecimalForm SixteenDigitForm(std::uint32_t magnitude_bits) {
  if (std::optional<DecimalForm> exact = ExactSixteenDigitForm(magnitude_bits)) return *exact;
  const auto magnitude = static_cast<double>(FloatWithBits(magnitude_bits));
  // Scientific form with 15 digits after the point: d.ddddddddddddddde+XX.
  std::array<char, 32> text{};
  // 32 characters always hold a double in this form (at most 22 of them).
  const char* const end =
      fmt::format_to_n(text.data(), text.size(), FMT_COMPILE("{:.15e}"), magnitude).out;

  DecimalForm form;
  form.digits = static_cast<std::uint64_t>(text[0] - '0');
  for (std::size_t i = 2; i < 17; ++i) {
    form.digits = form.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  const char* exponent_text = text.data() + 18;  // after "d." + 15 digits + 'e'
  const bool negative_exponent = *exponent_text == '-';
  int decimal_exponent = 0;
  for (const char* digit = exponent_text + 1; digit < end; ++digit) {
    decimal_exponent = decimal_exponent * 10 + (*digit - '0');
  }
  form.exponent = (negative_exponent ? -decimal_exponent : decimal_exponent) - 15;
  return form;
}

constexpr std::uint64_t kSevenDigits = 10'000'000;  // 10^7

// Keeps seven of the 16 digits. The 8th digit alone decides: 5 or more adds one unit to the
// 7th, and a carry out of the first digit makes the significand 1 one decade higher. Then the
// trailing zeros go, keeping at least one digit.
ShownSignificand SevenDigitForm(DecimalForm sixteen) {
  const std::uint64_t eight = sixteen.digits / 100'000'000;  // the first 8 digits
  std::uint64_t seven = eight / 10 + (eight % 10 >= 5 ? 1 : 0);
  int exponent = sixteen.exponent + 9;
  if (seven == kSevenDigits) {
    seven = kSevenDigits / 10;
    ++exponent;
  }
  // Its seven digits, two at a time, then the trailing zeros dropped.
  constexpr std::string_view kPairs =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const auto high = static_cast<std::size_t>(seven / 10'000);  // three digits
  const auto low = static_cast<std::size_t>(seven % 10'000);   // four digits
  ShownSignificand significand;
  significand.digits[0] = static_cast<char>('0' + high / 100);
  significand.digits[1] = kPairs[2 * (high % 100)];
  significand.digits[2] = kPairs[2 * (high % 100) + 1];
  significand.digits[3] = kPairs[2 * (low / 100)];
  significand.digits[4] = kPairs[2 * (low / 100) + 1];
  significand.digits[5] = kPairs[2 * (low % 100)];
  significand.digits[6] = kPairs[2 * (low % 100) + 1];
  int count = kShownDigits;
  while (count > 1 && significand.digits[count - 1] == '0') {
    --count;
    ++exponent;
  }
  significand.count = count;
  significand.exponent = exponent;
  return significand;
}

// The digit string of a value that is not finite: five characters, shown as n = 5, e = -4.
ShownSignificand NonFiniteSignificand(std::uint32_t bits) {
  constexpr std::uint32_t kFraction = 0x007FFFFF;
  constexpr std::uint32_t kDefaultNotANumber = 0xFFC00000;  // what an invalid operation gives
  std::string_view digits = "1#NAN";
  if ((bits & kFraction) == 0) {
    digits = "1#INF";
  } else if (bits == kDefaultNotANumber) {
    digits = "1#IND";
  }
  ShownSignificand significand;
  for (std::size_t i = 0; i < digits.size(); ++i) significand.digits[i] = digits[i];
  significand.count = static_cast<int>(digits.size());
  significand.exponent = -4;
  return significand;
}

// Fixed notation unless the value reaches 10^7 or its last digit stands more than seven
// places after the point.
bool UsesFixedNotation(const ShownSignificand& significand) {
  return significand.exponent >= -kShownDigits &&
         significand.count + significand.exponent <= kShownDigits;
}

// The text being built, at most 13 characters, straight into the caller's buffer.
struct NumberText {
  char* characters;
  std::size_t length = 0;

  void Append(char character) { characters[length++] = character; }
  void AppendDigits(const ShownSignificand& significand, int from, int to) {
    for (int i = from; i < to; ++i) Append(significand.digits[i]);
  }
};

// p = n + e digits stand before the point: .05 (p <= 0), 12.5 (0 < p < n), 500 (p >= n).
void AppendFixedBody(const ShownSignificand& significand, NumberText& text) {
  const int before_point = significand.count + significand.exponent;
  if (before_point <= 0) {
    text.Append('.');
    for (int i = 0; i < -before_point; ++i) text.Append('0');
    text.AppendDigits(significand, 0, significand.count);
  } else if (before_point < significand.count) {
    text.AppendDigits(significand, 0, before_point);
    text.Append('.');
    text.AppendDigits(significand, before_point, significand.count);
  } else {
    text.AppendDigits(significand, 0, significand.count);
    for (int i = significand.count; i < before_point; ++i) text.Append('0');
  }
}

// d.dddddd E sign two digits, the exponent x = n + e - 1 of the first digit: 1.38E-23.
void AppendExponentBody(const ShownSignificand& significand, NumberText& text) {
  text.AppendDigits(significand, 0, 1);
  if (significand.count > 1) {
    text.Append('.');
    text.AppendDigits(significand, 1, significand.count);
  }
  const int first_digit_exponent = significand.count + significand.exponent - 1;
  const int magnitude = first_digit_exponent < 0 ? -first_digit_exponent : first_digit_exponent;
  text.Append('E');
  text.Append(first_digit_exponent < 0 ? '-' : '+');
  text.Append(static_cast<char>('0' + magnitude / 10));
  text.Append(static_cast<char>('0' + magnitude % 10));
}

}  // namespace

std::size_t FormatNumberInto(float value, char* text) {
  const auto bits = BitsOf(value);
  const bool sign_bit = (bits >> 31) != 0;
  const std::uint32_t magnitude_bits = bits & 0x7FFFFFFF;
  constexpr std::uint32_t kInfinityBits = 0x7F800000;

  NumberText out{text};
  if (magnitude_bits == 0) {  // zero of either sign
    out.Append(' ');
    out.Append('0');
    return out.length;
  }
  out.Append(sign_bit ? '-' : ' ');

  const ShownSignificand significand = magnitude_bits >= kInfinityBits
                                           ? NonFiniteSignificand(bits)
                                           : SevenDigitForm(SixteenDigitForm(magnitude_bits));
  if (UsesFixedNotation(significand)) {
    AppendFixedBody(significand, out);
  } else {
    AppendExponentBody(significand, out);
  }
  return out.length;
}

// A decimal shown as typed. Let D be a nonzero decimal of c <= 7 significant digits, the first of
// them standing for 10^x, and v the single that reading gives it: the double nearest to D, then
// the single nearest to that double. FormatNumber(v) is D's own text in fixed notation when
//
//   (a) its seven digits of v are the digits of D (padded with zeros), and
//   (b) those digits, trailing zeros dropped, are written in fixed notation: the last one stands
//       for 10^-7 or above and the first for 10^6 or below (UsesFixedNotation).
//
// For (a), let u = 10^(x - 6), the unit of the seventh digit in D's decade: D is a multiple of u
// below 10^(x + 1). FormatNumber rounds v to 16 significant digits, w, and then keeps seven,
// the seventh rounded by the eighth (5 and above up): that gives D exactly when
// D - u/2 <= w < D + u/2. Let s = 2^(E - 23) be the spacing of the singles with
// 2^E <= |v| < 2^(E + 1). The single rounding is off by at most s/2 (by s/4 when D lies below
// 2^E and v rounded up to it), the double rounding by at most 2^-29 of that, and w differs from
// v by at most 10^-9 u/2 while v lies in D's decade (shown by the bound itself: D lies between
// 10^x + u and 10^(x + 1) - u, or is 10^x, below). So
//
//   |w - D| <= (u/2) (s/u (1 + 2^-29) + 10^-9),
//
// which is below u/2 whenever s < u: s and u are a power of two and a power of ten, never
// equal, and where s < u the ratio s/u is at most 0.977 (2^-33 against 10^-10, x = -4). No
// carry into an eighth digit can happen, as w stays below 10^(x + 1) - u/2.
//
// D = 10^x itself is a single for x >= 0; for x = -6, -5, -4 and -2 its single lies just below
// it, in the decade below, whose seventh digit's unit is u/10. There the seven digits are
// 9999999 rounded up, which carries to D, when w >= D - u/20: worked out exactly, those four
// singles lie within 0.026 u of D (and the check of every decimal takes them too).
//
// s < u holds when |v| lies below 2^(K + 1), K the largest E with 2^(E - 23) < 10^(x - 6): one
// limit for each decade of the fixed notation, x from -7 to 6. In all but three decades that is
// every value of the decade; the rule leaves to the general path the decimals of
// [2^23, 10^7), [2^-10, 10^-3) and [2^-20, 10^-6), where singles lie as far apart as the
// seventh digit's unit or farther. Some of those do show otherwise (.0009851 reads as the single
// that FormatNumber writes 9.851001E-04), others would show as typed (the integers of
// [2^23, 10^7) are singles), but the bound does not cover them.
namespace {

constexpr int kLowestFixedExponent = -kShownDigits;      // the last digit's least power: 10^-7
constexpr int kHighestFixedExponent = kShownDigits - 1;  // the first digit's greatest: 10^6

// 2^(K + 1) for the decade whose first digit stands for 10^x, as above: for x = 6 - m, the
// singles below 2^(24 - j), j the least with 2^j > 10^m.
constexpr std::array<float, kHighestFixedExponent - kLowestFixedExponent + 1> ShownLimits() {
  std::array<float, kHighestFixedExponent - kLowestFixedExponent + 1> limits{};
  for (int x = kLowestFixedExponent; x <= kHighestFixedExponent; ++x) {
    std::uint64_t ten_to_m = 1;
    for (int m = 0; m < kHighestFixedExponent - x; ++m) ten_to_m *= 10;
    int j = 0;
    while ((std::uint64_t{1} << j) <= ten_to_m) ++j;
    float limit = 1;
    for (int k = 0; k < 24 - j; ++k) limit *= 2;
    for (int k = 0; k > 24 - j; --k) limit /= 2;
    limits[static_cast<std::size_t>(x - kLowestFixedExponent)] = limit;
  }
  return limits;
}
constexpr auto kShownLimits = ShownLimits();

}  // namespace

bool ShowsDecimalDigits(float value, int count, int first_exponent) {
  if (count < 1 || count > kShownDigits) return false;
  if (first_exponent > kHighestFixedExponent) return false;
  if (first_exponent - count + 1 < kLowestFixedExponent) return false;
  const float magnitude = value < 0 ? -value : value;
  return magnitude < kShownLimits[static_cast<std::size_t>(first_exponent - kLowestFixedExponent)];
}

std::string FormatNumber(float value) {
  char text[kLongestNumberText];
  return std::string(text, FormatNumberInto(value, text));
}

std::string PlainNumber(float value) {
  std::string text;
  AppendPlainNumber(text, value);
  return text;
}

void AppendPlainNumber(std::string& out, float value) {
  char text[kLongestNumberText];
  out.append(text, PlainNumberInto(value, text));
}

std::size_t PlainNumberInto(float value, char* text) {
  const std::size_t length = FormatNumberInto(value, text);
  if (text[0] != ' ') return length;
  std::copy(text + 1, text + length, text);
  return length - 1;
}

}  // namespace emecalc

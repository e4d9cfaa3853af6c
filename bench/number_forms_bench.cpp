// The number forms against the C library's own single-precision conversions, on the same
// inputs in the same run: FormatNumber against snprintf("%.7g"), ParseNumber against strtof.
// Before timing, it checks that each pair does the same work on those inputs; after it, it
// prints the two ratios of the median processor times per call as rows of a table.
//
// Without benchmark flags of its own it runs 9 repetitions of each, interleaved at random so
// that a change in the machine's load falls on both sides of a ratio alike.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "median_reporter.h"
#include "numbers/number_format.h"
#include "numbers/number_parse.h"

namespace {

// Values of the kind the program shows: station figures, and random finite floats over the
// whole range.
std::vector<float> SampleValues() {
  std::vector<float> values = {500.0f,    1.0f,       22.0f,     252.0f,   0.5f,
                               0.8f,      50.0f,      7.527573f, 26.9897f, 58.65669f,
                               161.1992f, -189.5379f, 1.38e-23f};
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> station(-300.0f, 10000.0f);
  std::uniform_int_distribution<std::uint32_t> bits;
  while (values.size() < 4096) {
    values.push_back(station(random));
    std::uint32_t pattern = bits(random);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

std::vector<std::string> SampleTexts() {
  std::vector<std::string> texts;
  char buffer[32];
  for (float value : SampleValues()) {
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    texts.emplace_back(buffer);
  }
  return texts;
}

const std::vector<float>& Values() {
  static const std::vector<float> values = SampleValues();
  return values;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = SampleTexts();
  return texts;
}

void BM_FormatNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc::FormatNumber(Values()[i]));
    i = (i + 1) % Values().size();
  }
}

void BM_Snprintf7g(benchmark::State& state) {
  std::size_t i = 0;
  char buffer[32];
  for (auto _ : state) {
    int length = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(Values()[i]));
    benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
    i = (i + 1) % Values().size();
  }
}

void BM_ParseNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc::ParseNumber(Texts()[i], 0));
    i = (i + 1) % Texts().size();
  }
}

void BM_Strtof(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = nullptr;
    benchmark::DoNotOptimize(std::strtof(Texts()[i].c_str(), &end));
    benchmark::DoNotOptimize(end);
    i = (i + 1) % Texts().size();
  }
}

// The same work on both sides: every text is read whole by both parsers, to the same value
// where they agree on the rounding; every value becomes seven significant digits on both
// sides. Returns false when a parser stops early, which would make its side cheaper.
bool CheckSameWork() {
  std::size_t parses_agreeing = 0;
  for (const std::string& text : Texts()) {
    const emecalc::ParseResult ours = emecalc::ParseNumber(text, 0);
    char* end = nullptr;
    const float theirs = std::strtof(text.c_str(), &end);
    if (ours.status != emecalc::ParseStatus::Ok || ours.used != text.size() ||
        end != text.c_str() + text.size()) {
      std::fprintf(stderr, "number_forms_bench: \"%s\" is not read whole by both parsers\n",
                   text.c_str());
      return false;
    }
    if (std::memcmp(&ours.value, &theirs, sizeof theirs) == 0) ++parses_agreeing;
  }
  std::size_t formats_agreeing = 0;
  char buffer[32];
  for (float value : Values()) {
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    const std::string ours = emecalc::FormatNumber(value);
    if (std::strtof(ours.c_str(), nullptr) == std::strtof(buffer, nullptr)) ++formats_agreeing;
  }
  std::fprintf(stderr,
               "same inputs: %zu values, %zu texts; the two parsers agree on %zu values, the two "
               "formatters on the digits of %zu\n",
               Values().size(), Texts().size(), parses_agreeing, formats_agreeing);
  return true;
}

// One row of the table: ours against the C library's, per call, and the ratio.
void PrintRatio(const MedianReporter& reporter, const char* figure, const char* ours,
                const char* theirs) {
  const auto a = reporter.Nanoseconds(ours);
  const auto b = reporter.Nanoseconds(theirs);
  if (!a || !b) return;
  const double ratio = *a / *b;
  std::printf("| %s | %.1f ns against %.1f ns: %.2f x | <= 1.5 x | %s |\n", figure, *a, *b, ratio,
              ratio <= 1.5 ? "met" : "MISSED");
}

}  // namespace

BENCHMARK(BM_FormatNumber);
BENCHMARK(BM_Snprintf7g);
BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_Strtof);

int main(int argc, char** argv) {
  // The defaults come first, so that flags given on the command line win.
  std::vector<std::string> defaults = {"--benchmark_repetitions=9",
                                       "--benchmark_enable_random_interleaving=true",
                                       "--benchmark_report_aggregates_only=true"};
  std::vector<char*> arguments = {argv[0]};
  for (std::string& flag : defaults) arguments.push_back(flag.data());
  for (int a = 1; a < argc; ++a) arguments.push_back(argv[a]);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
  if (!CheckSameWork()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  PrintRatio(reporter, "`FormatNumber` per call, against snprintf with %.7g", "BM_FormatNumber",
             "BM_Snprintf7g");
  PrintRatio(reporter, "`ParseNumber` per call, against strtof", "BM_ParseNumber", "BM_Strtof");
  return 0;
}

// The C interface's cost per call, through the shared library as a C program calls it: a solve
// of the worked example, a solve that fails (its place, message and cause written out), the
// nine cases in turn, the same solves under a caller's x87 unit at 53 bits (the floating-point
// modes set and given back), and reading, writing and the Moon. Beside them the same solve
// inside the program (the solving library's SolveStation, without the interface), so that the
// interface's own share shows. Prints the median processor times per call as rows of a table.
//
// Without benchmark flags of its own it runs 9 repetitions of each, interleaved at random.

#include <benchmark/benchmark.h>
#include <emecalc.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "linkbudget/station_solve.h"
#include "median_reporter.h"

namespace {

constexpr std::array<float, EMECALC_QUANTITIES> kWorkedExample = {500, 1,   22, 252, 22,
                                                                  .5f, .8f, 50, -1};
constexpr std::array<float, EMECALC_QUANTITIES> kZeroWatts = {0, 1, 22, 252, 22, .5f, .8f, 50, -1};

// The worked example with each of the nine quantities unknown in turn (its solved values).
std::vector<std::array<float, EMECALC_QUANTITIES>> NineCases() {
  const std::array<float, EMECALC_QUANTITIES> solved = {500, 1, 22, 252, 22, .5f, .8f, 50, 7.5f};
  std::vector<std::array<float, EMECALC_QUANTITIES>> cases;
  for (std::size_t unknown = 0; unknown < EMECALC_QUANTITIES; ++unknown) {
    std::array<float, EMECALC_QUANTITIES> station = solved;
    station[unknown] = -1;
    cases.push_back(station);
  }
  return cases;
}

void BM_Solve(benchmark::State& state) {
  emecalc_solution out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_solve(kWorkedExample.data(), &out));
    benchmark::DoNotOptimize(out);
  }
}

void BM_SolveFailing(benchmark::State& state) {
  emecalc_solution out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_solve(kZeroWatts.data(), &out));
    benchmark::DoNotOptimize(out);
  }
}

void BM_SolveNineCases(benchmark::State& state) {
  const auto cases = NineCases();
  emecalc_solution out;
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_solve(cases[k].data(), &out));
    benchmark::DoNotOptimize(out);
    k = k + 1 == cases.size() ? 0 : k + 1;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// A caller whose x87 unit runs at 53 bits, as a Windows host's does.
void BM_SolveUnder53Bits(benchmark::State& state) {
  unsigned short saved = 0;
  const unsigned short caller = 0x027F;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  __asm__ volatile("fldcw %0" : : "m"(caller));
  emecalc_solution out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_solve(kWorkedExample.data(), &out));
    benchmark::DoNotOptimize(out);
  }
  __asm__ volatile("fldcw %0" : : "m"(saved));
}
BENCHMARK(BM_SolveUnder53Bits);
#endif

// The same solve inside the program, without the interface.
void BM_SolveStation(benchmark::State& state) {
  emecalc::StationParameters station{};
  for (std::size_t i = 0; i < EMECALC_QUANTITIES; ++i) station[i + 1] = kWorkedExample[i];
  for (auto _ : state) benchmark::DoNotOptimize(emecalc::SolveStation(station));
}

void BM_ReadValue(benchmark::State& state) {
  float value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_read_value("252.5", &value));
    benchmark::DoNotOptimize(value);
  }
}

void BM_FormatValue(benchmark::State& state) {
  char text[EMECALC_VALUE_TEXT_SIZE];
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_format_value(7.527573f, text, sizeof text));
    benchmark::DoNotOptimize(text);
  }
}

void BM_MoonAt(benchmark::State& state) {
  const emecalc_station station = {50.3958, 12.9583, 0};
  const emecalc_station dx = {42.5, -71, 0};
  const emecalc_time at = {1799006400, 0};  // 2027-01-03T20:00Z
  emecalc_moon moon;
  for (auto _ : state) {
    benchmark::DoNotOptimize(emecalc_moon_at(&station, &dx, 1296, at, &moon));
    benchmark::DoNotOptimize(moon);
  }
}

void PrintRow(const MedianReporter& reporter, const char* figure, const char* name) {
  if (const auto nanoseconds = reporter.Nanoseconds(name))
    std::printf("| %s | %.1f ns | | |\n", figure, *nanoseconds);
}

}  // namespace

BENCHMARK(BM_Solve);
BENCHMARK(BM_SolveFailing);
BENCHMARK(BM_SolveNineCases);
BENCHMARK(BM_SolveStation);
BENCHMARK(BM_ReadValue);
BENCHMARK(BM_FormatValue);
BENCHMARK(BM_MoonAt);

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
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  PrintRow(reporter, "`emecalc_solve` per call, the worked example", "BM_Solve");
  PrintRow(reporter, "`emecalc_solve` per call, a failure with its cause", "BM_SolveFailing");
  PrintRow(reporter, "`emecalc_solve` per call, the nine cases in turn", "BM_SolveNineCases");
  PrintRow(reporter, "`emecalc_solve` per call, the caller's x87 unit at 53 bits",
           "BM_SolveUnder53Bits");
  PrintRow(reporter, "the same solve inside the program (`SolveStation`)", "BM_SolveStation");
  PrintRow(reporter, "`emecalc_read_value` per call", "BM_ReadValue");
  PrintRow(reporter, "`emecalc_format_value` per call", "BM_FormatValue");
  PrintRow(reporter, "`emecalc_moon_at` per call, a path between two stations", "BM_MoonAt");
  return 0;
}

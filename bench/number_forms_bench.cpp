// The number forms against the C library's own single-precision conversions, on the same
// inputs in the same run: FormatNumber against snprintf("%.7g"), ParseNumber against strtof.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "console/number_parse.h"

namespace {

// Values of the kind the program shows: station figures, and random finite floats over the
// whole range.
std::vector<float> SampleValues() {
  std::vector<float> values = {500.0f, 1.0f, 22.0f, 252.0f, 0.5f, 0.8f, 50.0f, 7.527573f,
                               26.9897f, 58.65669f, 161.1992f, -189.5379f, 1.38e-23f};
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

}  // namespace

BENCHMARK(BM_FormatNumber);
BENCHMARK(BM_Snprintf7g);
BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_Strtof);
BENCHMARK_MAIN();

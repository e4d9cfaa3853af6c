// Every value the solver stores, on the 50,000 stations of the solver's property check (each
// solved for its signal-to-noise ratio, then back for each other parameter) and on 20,000
// wild stations that meet the failures: recorded by one build, compared by another. CI records
// with the x87 80-bit build and compares the software extended type and the aarch64 build
// with it, bit for bit, failures (error and location) included.
//
//   solver_stored_values_test record FILE    writes one line per solve
//   solver_stored_values_test compare FILE   solves each recorded station again; exits with 1
//                                            on any difference

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "linkbudget/solver.h"
#include "numbers/float_bits.h"
#include "random_station.h"
#include "runtime/run_time_error.h"

namespace {

using emecalc::BitsOf;
using emecalc::FloatWithBits;
using emecalc::kParameterCount;
using emecalc::LinkBudget;
using emecalc::StationParameters;

constexpr int kStations = 50000;  // as many as the property check, from its seed
constexpr int kWildStations = 20000;
constexpr int kShown = 20;

std::string Hex(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIx32, BitsOf(value));
  return text;
}

// "case v1 ... v9 :" then the stored P Tr Ts N and the solved parameter, or the failure.
std::string Solve(const StationParameters& entered, int unknown) {
  std::string line = std::to_string(unknown);
  for (int i = 1; i <= kParameterCount; ++i)
    line += " " + Hex(entered[static_cast<std::size_t>(i)]);
  line += " :";
  LinkBudget budget;
  budget.Parameters = entered;
  budget.Parameters[static_cast<std::size_t>(unknown)] = -1;
  emecalc::ChooseUnknown(budget);
  if (const std::optional<emecalc::SolveFailure> failure = emecalc::SolveUnknown(budget)) {
    return line + " fails " + std::to_string(static_cast<int>(failure->error)) + " at " +
           emecalc::FormatLocation(emecalc::ReportedLocation(*failure));
  }
  for (const float stored :
       {budget.TransmitPowerDbw, budget.ReceiverNoiseTemperature, budget.SystemNoiseTemperature,
        budget.NoisePowerDbw, budget.Parameters[static_cast<std::size_t>(unknown)]}) {
    line += " " + Hex(stored);
  }
  return line;
}

int Record(const char* path) {
  std::ofstream out(path);
  emecalc::checks::StationRandom random(0x5EED5EEDULL);  // the property check's stations
  long lines = 0;
  for (int n = 0; n < kStations; ++n) {
    StationParameters station = emecalc::checks::RandomStation(random);
    const std::string forward = Solve(station, 9);
    out << forward << '\n';
    ++lines;
    if (forward.find("fails") != std::string::npos) continue;
    station[9] = FloatWithBits(
        static_cast<std::uint32_t>(std::stoul(forward.substr(forward.size() - 8), nullptr, 16)));
    if (station[9] < 0) continue;  // a negative ratio would itself mark the unknown
    for (int c = 1; c <= 8; ++c, ++lines) out << Solve(station, c) << '\n';
  }
  emecalc::checks::StationRandom wild(0xD1CEULL);
  for (int n = 0; n < kWildStations; ++n) {
    const StationParameters station = emecalc::checks::WildStation(wild);
    for (int c = 1; c <= kParameterCount; ++c, ++lines) out << Solve(station, c) << '\n';
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 2;
  }
  std::printf("%ld solves recorded in %s\n", lines, path);
  return 0;
}

int Compare(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 2;
  }
  long lines = 0;
  long differences = 0;
  long failures = 0;
  std::string recorded;
  while (std::getline(in, recorded)) {
    ++lines;
    std::istringstream fields(recorded);
    int unknown = 0;
    fields >> unknown;
    StationParameters station{};
    for (int i = 1; i <= kParameterCount; ++i) {
      std::string hex;
      fields >> hex;
      station[static_cast<std::size_t>(i)] =
          FloatWithBits(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
    }
    const std::string mine = Solve(station, unknown);
    if (mine.find("fails") != std::string::npos) ++failures;
    if (mine != recorded && ++differences <= kShown) {
      std::printf("recorded: %s\nthis build: %s\n", recorded.c_str(), mine.c_str());
    }
  }
  std::printf("%ld solves compared (%ld of them failures), %ld differences\n", lines, failures,
              differences);
  return differences == 0 && lines > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "record") == 0) return Record(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "compare") == 0) return Compare(argv[2]);
  std::fprintf(stderr, "usage: solver_stored_values_test record|compare FILE\n");
  return 2;
}

// The C library against the program: its solving code is compiled again for the library (for
// any address, its names hidden, the checked operators compiled with the solver in one unit),
// so every result must still be the program's own, bit for bit: the solved value, the
// unknown, and a failure's error, place, message and cause as the command line tells them.
// Stations as users type them and stations no user would type, each with every unknown.

#include <emecalc.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "linkbudget/failure_cause.h"
#include "linkbudget/station_solve.h"
#include "numbers/float_bits.h"
#include "random_station.h"
#include "runtime/run_time_error.h"

namespace emecalc {
namespace {

// The program's solve of the station, written as the C interface's record.
emecalc_solution ProgramSolution(const StationParameters& station) {
  const StationSolution solution = SolveStation(station);
  emecalc_solution out{};
  for (int i = 0; i < EMECALC_QUANTITIES; ++i)
    out.value[i] = solution.values[static_cast<std::size_t>(i + 1)];
  out.unknown = solution.unknown - 1;
  out.error = solution.unknown == 0 ? EMECALC_NOTHING_TO_SOLVE : 0;
  if (solution.failure) {
    out.error = static_cast<int>(solution.failure->error);
    std::strcpy(out.location, FormatLocation(ReportedLocation(*solution.failure)).c_str());
    std::strcpy(out.message, std::string(ErrorMessage(solution.failure->error)).c_str());
    std::strcpy(out.cause, FailureCause(solution).c_str());
  }
  return out;
}

std::string Describe(const StationParameters& station) {
  std::string text;
  for (int i = 1; i <= kParameterCount; ++i)
    text += " " + std::to_string(station[static_cast<std::size_t>(i)]);
  return text;
}

// Compares one station; true when the library and the program agree.
bool Agree(const StationParameters& station) {
  float value[EMECALC_QUANTITIES];
  for (int i = 0; i < EMECALC_QUANTITIES; ++i) value[i] = station[static_cast<std::size_t>(i + 1)];
  emecalc_solution library{};
  const int returned = emecalc_solve(value, &library);
  const emecalc_solution program = ProgramSolution(station);
  bool same = returned == program.error && library.error == program.error &&
              library.unknown == program.unknown &&
              std::strcmp(library.location, program.location) == 0 &&
              std::strcmp(library.message, program.message) == 0 &&
              std::strcmp(library.cause, program.cause) == 0;
  for (int i = 0; i < EMECALC_QUANTITIES; ++i)
    same = same && BitsOf(library.value[i]) == BitsOf(program.value[i]);
  EXPECT_TRUE(same) << "station" << Describe(station) << ": the library gives error "
                    << library.error << " '" << library.cause << "' and "
                    << library.value[program.unknown < 0 ? 0 : program.unknown]
                    << ", the program error " << program.error << " '" << program.cause << "' and "
                    << program.value[program.unknown < 0 ? 0 : program.unknown];
  return same;
}

TEST(LibraryAgainstProgram, EveryUnknownOfStationsAsUsersTypeThem) {
  checks::StationRandom random(0x11B5A7ULL);
  int differences = 0;
  for (int n = 0; n < 20000 && differences < 5; ++n) {
    const StationParameters station = checks::RandomStation(random);
    for (std::size_t unknown = 1; unknown <= kParameterCount; ++unknown) {
      StationParameters asked = station;
      asked[unknown] = -1;
      if (!Agree(asked)) ++differences;
    }
  }
}

TEST(LibraryAgainstProgram, StationsNoUserWouldType) {
  checks::StationRandom random(0xF00DULL);
  int differences = 0;
  int failing = 0;
  for (int n = 0; n < 100000 && differences < 5; ++n) {
    const StationParameters station = checks::WildStation(random);
    if (!Agree(station)) ++differences;
    if (!SolveStation(station).failure) continue;
    ++failing;
  }
  EXPECT_GT(failing, 1000) << "too few failing stations to compare their places and causes";
}

}  // namespace
}  // namespace emecalc

// The solver on random complete stations in a realistic range: every case solved back from
// the station reproduces the entered value within the rounding of the stored values
// (solve_back_bound.h explains the bound), and every value the solver stores agrees with the
// independent long double evaluation of the same formulas (reference_solver.h).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "linkbudget/solver.h"
#include "numbers/float_bits.h"
#include "random_station.h"
#include "reference_solver.h"
#include "runtime/run_time_error.h"
#include "solve_back_bound.h"

namespace emecalc::checks {
namespace {

constexpr int kStations = 50000;
constexpr int kDifferencesShown = 20;

float Stored(const LinkBudget& budget, StoredQuantity quantity, int unknown) {
  switch (quantity) {
    case StoredQuantity::TransmitPowerDbw:
      return budget.TransmitPowerDbw;
    case StoredQuantity::ReceiverNoiseTemperature:
      return budget.ReceiverNoiseTemperature;
    case StoredQuantity::SystemNoiseTemperature:
      return budget.SystemNoiseTemperature;
    case StoredQuantity::NoisePowerDbw:
      return budget.NoisePowerDbw;
    case StoredQuantity::SolvedParameter:
      return budget.Parameters[static_cast<std::size_t>(unknown)];
  }
  return 0;
}

const char* QuantityName(StoredQuantity quantity) {
  switch (quantity) {
    case StoredQuantity::TransmitPowerDbw:
      return "P";
    case StoredQuantity::ReceiverNoiseTemperature:
      return "Tr";
    case StoredQuantity::SystemNoiseTemperature:
      return "Ts";
    case StoredQuantity::NoisePowerDbw:
      return "N";
    case StoredQuantity::SolvedParameter:
      return "the solved parameter";
  }
  return "?";
}

// Compares each value the solver stored with the reference's extended result for it. The two
// must round to the same single, except where the extended result lies so close to the middle
// between two singles (within 2^-50 of itself) that the unfixed last bits of ln, exp and power
// may decide; there the solver's value is taken and the evaluation goes on from it.
class AgreementStore {
 public:
  AgreementStore(const LinkBudget& solved, int unknown) : solved_(solved), unknown_(unknown) {}

  float operator()(StoredQuantity quantity, long double extended) {
    float mine = static_cast<float>(extended);
    float theirs = Stored(solved_, quantity, unknown_);
    if (emecalc::BitsOf(mine) == emecalc::BitsOf(theirs)) return mine;
    long double middle = (static_cast<long double>(mine) + theirs) / 2;
    if (std::nextafter(mine, theirs) == theirs &&
        std::fabs(extended - middle) <= std::fabs(extended) * 0x1p-50L) {
      ++boundary_cases_;
      return theirs;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s: expected %.9g (extended %.21Lg), stored %.9g",
                  QuantityName(quantity), static_cast<double>(mine), extended,
                  static_cast<double>(theirs));
    differences_.push_back(text);
    return mine;
  }

  const std::vector<std::string>& Differences() const { return differences_; }
  int BoundaryCases() const { return boundary_cases_; }

 private:
  const LinkBudget& solved_;
  int unknown_;
  std::vector<std::string> differences_;
  int boundary_cases_ = 0;
};

std::string Describe(const StationParameters& v) {
  char text[256];
  std::snprintf(text, sizeof text, "station %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g",
                static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3]),
                static_cast<double>(v[4]), static_cast<double>(v[5]), static_cast<double>(v[6]),
                static_cast<double>(v[7]), static_cast<double>(v[8]), static_cast<double>(v[9]));
  return text;
}

class SolverProperty : public ::testing::Test {
 protected:
  // A failure being written; it counts when the statement ends, and only the first few show.
  struct Failure {
    SolverProperty& test;
    ::testing::Message message;
    template <typename T>
    Failure& operator<<(const T& part) {
      message << part;
      return *this;
    }
    ~Failure() {
      if (++test.failures_ <= kDifferencesShown) ADD_FAILURE() << message;
    }
  };
  Failure Report() { return Failure{*this, {}}; }

  // Solves case `unknown` of the station with -1 in its place, as the dialogue does.
  bool Solve(StationParameters entered, int unknown, LinkBudget& budget) {
    entered[static_cast<std::size_t>(unknown)] = -1;
    budget.Parameters = entered;
    ChooseUnknown(budget);
    if (budget.UnknownIndex != unknown) {
      Report() << "ChooseUnknown chose " << budget.UnknownIndex << " for case " << unknown;
      return false;
    }
    if (const std::optional<SolveFailure> failure = SolveUnknown(budget)) {
      Report() << "case " << unknown << " failed with error " << static_cast<int>(failure->error)
               << " on " << Describe(entered);
      return false;
    }
    for (int i = 1; i <= kParameterCount; ++i) {
      std::size_t at = static_cast<std::size_t>(i);
      if (i != unknown && emecalc::BitsOf(budget.Parameters[at]) != emecalc::BitsOf(entered[at])) {
        Report() << "case " << unknown << " changed parameter " << i;
      }
    }
    return true;
  }

  void CheckAgreement(const StationParameters& entered, int unknown, const LinkBudget& solved) {
    AgreementStore store(solved, unknown);
    ReferenceSolve(entered, unknown, std::ref(store));
    boundary_cases_ += store.BoundaryCases();
    for (const std::string& difference : store.Differences()) {
      Report() << "case " << unknown << ", " << difference << ", on " << Describe(entered);
    }
  }

  int failures_ = 0;
  int boundary_cases_ = 0;
};

TEST_F(SolverProperty, SolvedBackValuesReproduceTheStationAndAgreeWithTheReference) {
  StationRandom random(0x5EED5EEDULL);
  std::array<long double, kParameterCount + 1> worst_ratio{};
  std::array<int, kParameterCount + 1> exact{};
  int complete_stations = 0;

  for (int n = 0; n < kStations; ++n) {
    StationParameters station = RandomStation(random);

    // Case 9 on the station as entered, then the station completed by the reference.
    LinkBudget forward_budget;
    if (!Solve(station, 9, forward_budget)) continue;
    CheckAgreement(station, 9, forward_budget);
    ReferenceSolution forward = ReferenceSolve(station, 9);
    // A negative ratio typed in would itself mark the unknown, so only stations with a
    // ratio of zero or more are solved back.
    if (forward.solved < 0) continue;
    ++complete_stations;
    StationParameters complete = station;
    complete[9] = forward.solved;

    for (int c = 1; c <= kParameterCount; ++c) {
      std::size_t at = static_cast<std::size_t>(c);
      LinkBudget budget;
      if (!Solve(complete, c, budget)) continue;
      StationParameters entered = complete;
      entered[at] = -1;
      CheckAgreement(entered, c, budget);

      ReferenceSolution back{budget.TransmitPowerDbw, budget.ReceiverNoiseTemperature,
                             budget.SystemNoiseTemperature, budget.NoisePowerDbw,
                             budget.Parameters[at]};
      long double error = std::fabs(static_cast<long double>(back.solved) - complete[at]);
      long double bound = SolveBackBound(complete, c, forward, back);
      if (error > bound) {
        Report() << "case " << c << " solved back to " << back.solved << " for " << complete[at]
                 << ": off by " << static_cast<double>(error) << ", bound "
                 << static_cast<double>(bound) << ", on " << Describe(complete);
      }
      if (error == 0) ++exact[at];
      if (bound > 0) worst_ratio[at] = std::max(worst_ratio[at], error / bound);
    }
  }

  std::printf("%d stations, %d solved back; %d stores decided at a rounding boundary\n", kStations,
              complete_stations, boundary_cases_);
  for (int c = 1; c <= kParameterCount; ++c) {
    std::size_t at = static_cast<std::size_t>(c);
    std::printf("case %d: %6d exact, largest error %.3f of its bound\n", c, exact[at],
                static_cast<double>(worst_ratio[at]));
  }
  EXPECT_GT(complete_stations, kStations / 4);
  EXPECT_EQ(failures_, 0);
}

}  // namespace
}  // namespace emecalc::checks

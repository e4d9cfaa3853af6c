#include "linkbudget/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "runtime/checked_arithmetic.h"
#include "runtime/run_time_error.h"

// Expected values come from a reference evaluation written separately in Python with mpmath:
// the link equation rearranged per case in the same grouping, every intermediate carried once
// with 64-bit and once with 400-bit significands (both runs agree), and every stored value
// rounded to nearest single precision (checked against struct.pack('f')). No stored value lies
// closer than 0.03 single-precision ulps to a rounding midpoint, so the last bits of the
// extended logarithm and power cannot change them. The hexadecimal literals are exact.

namespace emecalc {
namespace {

// Derived quantities before a solve, to show which of them the solve stored.
constexpr float kUntouched = 12345.0f;

// The worked example: 500 W, 1 dB, 22 dBi, 252 dB, 22 dBi, 0.5 dB, 0.8 dB, 50 Hz.
constexpr float kWatts = 500, kTxFeedline = 1, kTxGain = 22, kPathLoss = 252, kRxGain = 22,
                kRxFeedline = 0.5f, kNoiseFigure = 0.8f, kBandwidth = 50;

// What the worked example stores with the signal-to-noise ratio unknown.
constexpr float kP = 0x1.afd5dp+4f;      // 26.9897003 dBW
constexpr float kTr = 0x1.d540e6p+5f;    // 58.6566887 K
constexpr float kTs = 0x1.426602p+7f;    // 161.199234 K
constexpr float kN = -0x1.7b1364p+7f;    // -189.537872 dBW
constexpr float kRatio = 0x1.e1c3cp+2f;  // 7.52757263 dB

// The four derived quantities a solve stores, compared together.
struct Derived {
  float p, tr, ts, n;
  bool operator==(const Derived&) const = default;
};

void PrintTo(const Derived& d, std::ostream* os) {
  *os << std::hexfloat << "P " << d.p << ", Tr " << d.tr << ", Ts " << d.ts << ", N " << d.n;
}

Derived DerivedOf(const LinkBudget& budget) {
  return {budget.TransmitPowerDbw, budget.ReceiverNoiseTemperature, budget.SystemNoiseTemperature,
          budget.NoisePowerDbw};
}

constexpr Derived kWorkedExample{kP, kTr, kTs, kN};
constexpr Derived kNothingStored{kUntouched, kUntouched, kUntouched, kUntouched};

// The station with all nine values known.
LinkBudget CompleteStation() {
  LinkBudget budget;
  budget.Parameters = {0,       kWatts,      kTxFeedline,  kTxGain,    kPathLoss,
                       kRxGain, kRxFeedline, kNoiseFigure, kBandwidth, kRatio};
  budget.TransmitPowerDbw = kUntouched;
  budget.ReceiverNoiseTemperature = kUntouched;
  budget.SystemNoiseTemperature = kUntouched;
  budget.NoisePowerDbw = kUntouched;
  return budget;
}

// The complete station with `value` entered for parameter i.
LinkBudget StationWith(ParameterIndex i, float value) {
  LinkBudget budget = CompleteStation();
  budget.Parameters[static_cast<std::size_t>(i)] = value;
  return budget;
}

float Value(const LinkBudget& budget, ParameterIndex i) {
  return budget.Parameters[static_cast<std::size_t>(i)];
}

// Chooses the unknown and solves it as a run does; the failure, if any.
std::optional<SolveFailure> Solve(LinkBudget& budget) {
  ChooseUnknown(budget);
  return SolveUnknown(budget);
}

TEST(Solver, WorkedExample) {
  LinkBudget budget = StationWith(9, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.UnknownIndex, 9);
  EXPECT_EQ(DerivedOf(budget), kWorkedExample);
  EXPECT_EQ(Value(budget, 9), kRatio);
}

TEST(Solver, WorkedExampleRoughly) {
  LinkBudget budget = StationWith(9, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_NEAR(budget.TransmitPowerDbw, 27.0, 0.05);
  EXPECT_NEAR(budget.ReceiverNoiseTemperature, 58.7, 0.05);
  EXPECT_NEAR(budget.SystemNoiseTemperature, 161, 0.5);
  EXPECT_NEAR(budget.NoisePowerDbw, -190, 0.5);
  EXPECT_NEAR(Value(budget, 9), 7.53, 0.005);
}

// Solving any parameter of the complete station gives back the entered value, up to the single
// precision rounding of the stored derived quantities.
struct SolveBackRow {
  ParameterIndex unknown;
  float solved;
  Derived derived;  // what the case stores
};

void PrintTo(const SolveBackRow& row, std::ostream* os) { *os << "case " << row.unknown; }

class SolveBackTest : public testing::TestWithParam<SolveBackRow> {};

TEST_P(SolveBackTest, StoresTheReferenceValues) {
  const SolveBackRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  ASSERT_EQ(budget.UnknownIndex, row.unknown);
  EXPECT_EQ(Value(budget, row.unknown), row.solved);
  EXPECT_EQ(DerivedOf(budget), row.derived);
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (i != row.unknown) {
      EXPECT_EQ(Value(budget, i), Value(CompleteStation(), i)) << i;
    }
  }
}

TEST_P(SolveBackTest, ComesBackWithinAFewPartsPerMillion) {
  const SolveBackRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  const float entered = Value(CompleteStation(), row.unknown);
  EXPECT_NEAR(Value(budget, row.unknown) / entered, 1.0, 10e-6);
}

// Cases 9 to 2 compute P, Tr, Ts and N from the entered values as the worked example does;
// cases 7 and 6 take N from the ratio and Ts from N, which moves Ts (and in case 7 Tr).
// Cases 2 to 5 come back exactly; V1 as the single just above 500; V6, V7 and V8 a few parts
// per million above (5.6, 3.5 and 1.6).
INSTANTIATE_TEST_SUITE_P(
    NineCases, SolveBackTest,
    testing::Values(
        SolveBackRow{9, kRatio, kWorkedExample}, SolveBackRow{8, 0x1.90002ap+5f, kWorkedExample},
        SolveBackRow{7, 0x1.9999f8p-1f, {kP, 0x1.d5415cp+5f, 0x1.426624p+7f, kN}},
        SolveBackRow{6, 0x1.00005ep-1f, {kP, kTr, 0x1.426624p+7f, kN}},
        SolveBackRow{5, kRxGain, kWorkedExample}, SolveBackRow{4, kPathLoss, kWorkedExample},
        SolveBackRow{3, kTxGain, kWorkedExample}, SolveBackRow{2, kTxFeedline, kWorkedExample},
        SolveBackRow{1, 0x1.f40002p+8f, kWorkedExample}));

TEST(Solver, ComesBackExactlyOrJustAboveTheEnteredValue) {
  for (const ParameterIndex i : {2, 3, 4, 5}) {
    LinkBudget budget = StationWith(i, -1);
    ASSERT_FALSE(Solve(budget).has_value());
    EXPECT_EQ(Value(budget, i), Value(CompleteStation(), i)) << "case " << i;
  }
  LinkBudget power = StationWith(1, -1);
  ASSERT_FALSE(Solve(power).has_value());
  EXPECT_EQ(Value(power, 1), std::nextafter(500.0f, 1000.0f));
  for (const ParameterIndex i : {6, 7, 8}) {
    LinkBudget budget = StationWith(i, -1);
    ASSERT_FALSE(Solve(budget).has_value());
    const double entered = Value(CompleteStation(), i);
    EXPECT_GT(Value(budget, i), entered) << "case " << i;
    EXPECT_LT((Value(budget, i) - entered) / entered, 10e-6) << "case " << i;
  }
}

// Stations where the loss ratio L = 10^(V6/10) shows its precision: rounding L to single before
// it enters Ts (from the feedline loss) or Tr (case 7) would store a different result (noted per
// row). Found by a search over typed-looking stations with the reference evaluation.
struct StationRow {
  const char* what;
  StationParameters entered;
  ParameterIndex unknown;
  float solved;
  Derived derived;
};

void PrintTo(const StationRow& row, std::ostream* os) { *os << row.what; }

class ReferenceStationTest : public testing::TestWithParam<StationRow> {};

TEST_P(ReferenceStationTest, StoresTheReferenceValues) {
  const StationRow& row = GetParam();
  LinkBudget budget;
  budget.Parameters = row.entered;
  ASSERT_FALSE(Solve(budget).has_value());
  ASSERT_EQ(budget.UnknownIndex, row.unknown);
  EXPECT_EQ(Value(budget, row.unknown), row.solved);
  EXPECT_EQ(DerivedOf(budget), row.derived);
}

INSTANTIATE_TEST_SUITE_P(
    LossRatio, ReferenceStationTest,
    testing::Values(StationRow{"case 9, L in Ts (0x1.41b39p+1 with L rounded)",
                               {0, 150, 0, 20.8f, 252.3f, 25.2f, 1.5f, 1.0f, 50, -1},
                               9,
                               0x1.41b41p+1f,
                               {0x1.5c2cb2p+4f, 0x1.2c5a7ep+6f, 0x1.1db376p+8f, -0x1.761ad4p+7f}},
                    StationRow{"case 7, L in Tr (0x1.ed5164p-3 with L rounded)",
                               {0, 500, 1.7f, 29.9f, 252.9f, 25.7f, 1.7f, -1, 100, 13.1f},
                               7,
                               0x1.ed517ap-3f,
                               {0x1.afd5dp+4f, 0x1.089ffp+4f, 0x1.becf18p+7f, -0x1.723878p+7f}}));

struct ChooseRow {
  const char* what;
  int unknown_before;
  ParameterIndex changed;  // 0: none
  float value;
  ParameterIndex also_changed;  // 0: none
  float also_value;
  int unknown_after;
};

void PrintTo(const ChooseRow& row, std::ostream* os) { *os << row.what; }

class ChooseUnknownTest : public testing::TestWithParam<ChooseRow> {};

TEST_P(ChooseUnknownTest, PicksTheHighestNegative) {
  const ChooseRow& row = GetParam();
  LinkBudget budget = CompleteStation();
  budget.UnknownIndex = row.unknown_before;
  if (row.changed != 0) budget.Parameters[static_cast<std::size_t>(row.changed)] = row.value;
  if (row.also_changed != 0) {
    budget.Parameters[static_cast<std::size_t>(row.also_changed)] = row.also_value;
  }
  const StationParameters entered = budget.Parameters;
  ChooseUnknown(budget);
  EXPECT_EQ(budget.UnknownIndex, row.unknown_after) << row.what;
  EXPECT_EQ(budget.Parameters, entered) << row.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChooseUnknownTest,
    testing::Values(ChooseRow{"no negative in the first run", 0, 0, 0, 0, 0, 0},
                    ChooseRow{"no negative in a later run", 4, 0, 0, 0, 0, 4},
                    ChooseRow{"signal to noise -1", 0, 9, -1, 0, 0, 9},
                    ChooseRow{"the highest index wins, not the most negative", 0, 3, -100, 7, -0.5f,
                              7},
                    ChooseRow{"a lower index replaces an earlier run's", 8, 1, -1, 0, 0, 1},
                    ChooseRow{"zero is known", 0, 9, 0, 2, -1, 2},
                    ChooseRow{"minus zero is known", 0, 9, -0.0f, 2, -1, 2},
                    ChooseRow{"minus zero alone changes nothing", 6, 9, -0.0f, 0, 0, 6},
                    ChooseRow{"any negative marks the unknown", 0, 5,
                              -std::numeric_limits<float>::denorm_min(), 0, 0, 5},
                    ChooseRow{"a negative ratio meant as known", 0, 9, -3, 0, 0, 9}));

TEST(SolveUnknown, SolvesNothingWhileNoParameterWasChosen) {
  LinkBudget budget = CompleteStation();
  budget.Parameters[9] = 99;
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.UnknownIndex, 0);
  LinkBudget entered = CompleteStation();
  entered.Parameters[9] = 99;
  EXPECT_EQ(budget.Parameters, entered.Parameters);
  EXPECT_EQ(DerivedOf(budget), kNothingStored);
}

TEST(SolveUnknown, SolvesTheLastUnknownAgainInARunWithoutANegative) {
  LinkBudget budget = StationWith(9, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  budget.Parameters = StationWith(9, 99).Parameters;  // the next run enters 99 dB
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.UnknownIndex, 9);
  EXPECT_EQ(Value(budget, 9), kRatio);
}

// The failures of the arithmetic, met through real cases, and where each is reported: the
// solver's segment 7F76, and the failing formula's offset (P 0160, Ts from the loss 0180, N from Ts
// 0190, Ts from N 01B0, case 1's V1 0260) plus the operation's number (Divide 3, Ln 4, PowerOfTen
// 6, StoreSingle 7).
struct FailureRow {
  const char* what;
  ParameterIndex unknown;
  ParameterIndex changed;
  float value;
  RunTimeError expected;
  const char* location;
  Derived stored;  // what the case stored before the failing operation, and nothing after it
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.what; }

// The complete station with -1 for the unknown and `value` entered for parameter i.
LinkBudget StationWith(ParameterIndex unknown, ParameterIndex i, float value) {
  LinkBudget budget = StationWith(unknown, -1);
  budget.Parameters[static_cast<std::size_t>(i)] = value;
  return budget;
}

class SolveFailureTest : public testing::TestWithParam<FailureRow> {};

TEST_P(SolveFailureTest, RaisesAndLeavesTheUnknownUnsolved) {
  const FailureRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, row.changed, row.value);
  const std::optional<SolveFailure> failure = Solve(budget);
  ASSERT_TRUE(failure.has_value()) << row.what;
  EXPECT_EQ(failure->error, row.expected) << row.what;
  EXPECT_EQ(budget.UnknownIndex, row.unknown) << row.what;
  EXPECT_EQ(Value(budget, row.unknown), -1.0f) << row.what;
}

using enum RunTimeError;

// What the failing cases below store before their failing operation.
constexpr Derived kBeforeNoise{kP, kTr, kTs, kUntouched};                  // P, Tr and Ts
constexpr Derived kCaseOneBeforeNoise{kUntouched, kTr, kTs, kUntouched};   // Tr and Ts
constexpr Derived kBeforeSystemFromNoise{kP, kUntouched, kUntouched, kN};  // P and N from the ratio
constexpr Derived kBeforeSystemFromLoss{kP, kTr, kUntouched, kUntouched};  // P and Tr
// P = (((1 - 22) + (252 - 22)) + N) + 366 = 385.462127685546875 dBW is stored, and 10^38.546
// is too large for V1.
constexpr Derived kBeforeV1{385.462127685546875f, kTr, kTs, kN};

const FailureRow kFailures[] = {
    {"0 W, ratio unknown: ln 0", 9, 1, 0, IllegalFunctionCall, "7F76:0164", kNothingStored},
    {"-5 W, ratio unknown: ln of a negative", 9, 1, -5, IllegalFunctionCall, "7F76:0164",
     kNothingStored},
    {"-5 W, noise figure unknown", 7, 1, -5, IllegalFunctionCall, "7F76:0164", kNothingStored},
    {"0 W, path loss unknown", 4, 1, 0, IllegalFunctionCall, "7F76:0164", kNothingStored},
    {"0 Hz, case 9: ln 0", 9, 8, 0, IllegalFunctionCall, "7F76:0194", kBeforeNoise},
    {"0 Hz, case 5", 5, 8, 0, IllegalFunctionCall, "7F76:0194", kBeforeNoise},
    {"0 Hz, case 4", 4, 8, 0, IllegalFunctionCall, "7F76:0194", kBeforeNoise},
    {"0 Hz, case 3", 3, 8, 0, IllegalFunctionCall, "7F76:0194", kBeforeNoise},
    {"0 Hz, case 2", 2, 8, 0, IllegalFunctionCall, "7F76:0194", kBeforeNoise},
    {"0 Hz, case 1", 1, 8, 0, IllegalFunctionCall, "7F76:0194", kCaseOneBeforeNoise},
    {"0 Hz, case 7: division by zero", 7, 8, 0, DivisionByZero, "7F76:01B3",
     kBeforeSystemFromNoise},
    {"0 Hz, case 6: division by zero", 6, 8, 0, DivisionByZero, "7F76:01B3",
     kBeforeSystemFromNoise},
    {"366 dB ratio, power unknown: V1 beyond single", 1, 9, 366, Overflow, "7F76:0267", kBeforeV1},
    {"a receive feedline loss of 1e5 dB: 10^(V6/10) overflows", 9, 6, 1e5f, Overflow, "7F76:0186",
     kBeforeSystemFromLoss},
};

INSTANTIATE_TEST_SUITE_P(Rows, SolveFailureTest, testing::ValuesIn(kFailures));

TEST_P(SolveFailureTest, StoresNothingAfterTheFailingOperation) {
  const FailureRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, row.changed, row.value);
  ASSERT_TRUE(Solve(budget).has_value()) << row.what;
  EXPECT_EQ(DerivedOf(budget), row.stored) << row.what;
}

TEST_P(SolveFailureTest, NamesTheFailingFormulaAndOperation) {
  const FailureRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, row.changed, row.value);
  const std::optional<SolveFailure> failure = Solve(budget);
  ASSERT_TRUE(failure.has_value()) << row.what;
  EXPECT_EQ(FormatLocation(ReportedLocation(*failure)), row.location) << row.what;
}

// Just below the limit of single precision the power is stored: P = 384.462127685546875 dBW.
TEST(Solver, SolvesATransmitPowerJustBelowTheSingleLimit) {
  LinkBudget budget = StationWith(1, 9, 365);
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.TransmitPowerDbw, 384.462127685546875f);
  EXPECT_EQ(Value(budget, 1), 2.7939122669319155e+38f);
}

}  // namespace
}  // namespace emecalc

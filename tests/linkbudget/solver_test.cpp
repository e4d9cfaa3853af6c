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

// Chooses the unknown and solves it as a run does; the failure raised, if any.
std::optional<RunTimeFailure> Solve(LinkBudget& budget) {
  try {
    ChooseUnknown(budget);
    SolveUnknown(budget);
  } catch (const RunTimeFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

TEST(SolverTest, WorkedExample) {
  LinkBudget budget = StationWith(9, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.UnknownIndex, 9);
  EXPECT_EQ(budget.TransmitPowerDbw, kP);
  EXPECT_EQ(budget.ReceiverNoiseTemperature, kTr);
  EXPECT_EQ(budget.SystemNoiseTemperature, kTs);
  EXPECT_EQ(budget.NoisePowerDbw, kN);
  EXPECT_EQ(Value(budget, 9), kRatio);
}

TEST(SolverTest, WorkedExampleRoughly) {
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
  float p, tr, ts, n;  // the derived quantities the case stores
};

void PrintTo(const SolveBackRow& row, std::ostream* os) { *os << "case " << row.unknown; }

class SolveBackTest : public testing::TestWithParam<SolveBackRow> {};

TEST_P(SolveBackTest, StoresTheReferenceValues) {
  const SolveBackRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  ASSERT_EQ(budget.UnknownIndex, row.unknown);
  EXPECT_EQ(Value(budget, row.unknown), row.solved);
  EXPECT_EQ(budget.TransmitPowerDbw, row.p);
  EXPECT_EQ(budget.ReceiverNoiseTemperature, row.tr);
  EXPECT_EQ(budget.SystemNoiseTemperature, row.ts);
  EXPECT_EQ(budget.NoisePowerDbw, row.n);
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
    testing::Values(SolveBackRow{9, kRatio, kP, kTr, kTs, kN},
                    SolveBackRow{8, 0x1.90002ap+5f, kP, kTr, kTs, kN},
                    SolveBackRow{7, 0x1.9999f8p-1f, kP, 0x1.d5415cp+5f, 0x1.426624p+7f, kN},
                    SolveBackRow{6, 0x1.00005ep-1f, kP, kTr, 0x1.426624p+7f, kN},
                    SolveBackRow{5, kRxGain, kP, kTr, kTs, kN},
                    SolveBackRow{4, kPathLoss, kP, kTr, kTs, kN},
                    SolveBackRow{3, kTxGain, kP, kTr, kTs, kN},
                    SolveBackRow{2, kTxFeedline, kP, kTr, kTs, kN},
                    SolveBackRow{1, 0x1.f40002p+8f, kP, kTr, kTs, kN}));

TEST(SolverTest, ComesBackExactlyOrJustAboveTheEnteredValue) {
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
// it enters Ts (S3) or Tr (case 7) would store a different result (noted per row). Found by a
// search over typed-looking stations with the reference evaluation.
struct StationRow {
  const char* what;
  StationParameters entered;
  ParameterIndex unknown;
  float solved;
  float p, tr, ts, n;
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
  EXPECT_EQ(budget.TransmitPowerDbw, row.p);
  EXPECT_EQ(budget.ReceiverNoiseTemperature, row.tr);
  EXPECT_EQ(budget.SystemNoiseTemperature, row.ts);
  EXPECT_EQ(budget.NoisePowerDbw, row.n);
}

INSTANTIATE_TEST_SUITE_P(
    LossRatio, ReferenceStationTest,
    testing::Values(StationRow{"case 9, L in Ts (0x1.41b39p+1 with L rounded)",
                               {0, 150, 0, 20.8f, 252.3f, 25.2f, 1.5f, 1.0f, 50, -1},
                               9,
                               0x1.41b41p+1f,
                               0x1.5c2cb2p+4f,
                               0x1.2c5a7ep+6f,
                               0x1.1db376p+8f,
                               -0x1.761ad4p+7f},
                    StationRow{"case 7, L in Tr (0x1.ed5164p-3 with L rounded)",
                               {0, 500, 1.7f, 29.9f, 252.9f, 25.7f, 1.7f, -1, 100, 13.1f},
                               7,
                               0x1.ed517ap-3f,
                               0x1.afd5dp+4f,
                               0x1.089ffp+4f,
                               0x1.becf18p+7f,
                               -0x1.723878p+7f}));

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

TEST(SolveUnknownTest, SolvesNothingWhileNoParameterWasChosen) {
  LinkBudget budget = CompleteStation();
  budget.Parameters[9] = 99;
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.UnknownIndex, 0);
  LinkBudget entered = CompleteStation();
  entered.Parameters[9] = 99;
  EXPECT_EQ(budget.Parameters, entered.Parameters);
  EXPECT_EQ(budget.TransmitPowerDbw, kUntouched);
  EXPECT_EQ(budget.ReceiverNoiseTemperature, kUntouched);
  EXPECT_EQ(budget.SystemNoiseTemperature, kUntouched);
  EXPECT_EQ(budget.NoisePowerDbw, kUntouched);
}

TEST(SolveUnknownTest, SolvesTheLastUnknownAgainInARunWithoutANegative) {
  LinkBudget budget = StationWith(9, -1);
  ASSERT_FALSE(Solve(budget).has_value());
  budget.Parameters = StationWith(9, 99).Parameters;  // the next run enters 99 dB
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.UnknownIndex, 9);
  EXPECT_EQ(Value(budget, 9), kRatio);
}

// The failures of the arithmetic, met through real cases.
struct FailureRow {
  const char* what;
  ParameterIndex unknown;
  ParameterIndex changed;
  float value;
  RunTimeError expected;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.what; }

class SolveFailureTest : public testing::TestWithParam<FailureRow> {};

TEST_P(SolveFailureTest, RaisesAndLeavesTheUnknownUnsolved) {
  const FailureRow& row = GetParam();
  LinkBudget budget = StationWith(row.unknown, -1);
  budget.Parameters[static_cast<std::size_t>(row.changed)] = row.value;
  const std::optional<RunTimeFailure> failure = Solve(budget);
  ASSERT_TRUE(failure.has_value()) << row.what;
  EXPECT_EQ(failure->error, row.expected) << row.what;
  EXPECT_EQ(budget.UnknownIndex, row.unknown) << row.what;
  EXPECT_EQ(Value(budget, row.unknown), -1.0f) << row.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SolveFailureTest,
    testing::Values(
        FailureRow{"0 W, ratio unknown: ln 0", 9, 1, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"-5 W, ratio unknown: ln of a negative", 9, 1, -5,
                   RunTimeError::IllegalFunctionCall},
        FailureRow{"-5 W, noise figure unknown", 7, 1, -5, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 W, path loss unknown", 4, 1, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 9: ln 0", 9, 8, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 5", 5, 8, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 4", 4, 8, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 3", 3, 8, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 2", 2, 8, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 1", 1, 8, 0, RunTimeError::IllegalFunctionCall},
        FailureRow{"0 Hz, case 7: division by zero", 7, 8, 0, RunTimeError::DivisionByZero},
        FailureRow{"0 Hz, case 6: division by zero", 6, 8, 0, RunTimeError::DivisionByZero},
        FailureRow{"366 dB ratio, power unknown: V1 beyond single", 1, 9, 366,
                   RunTimeError::Overflow},
        FailureRow{"a receive feedline loss of 1e5 dB: 10^(V6/10) overflows", 9, 6, 1e5f,
                   RunTimeError::Overflow}));

FailureLocation LocationOfFailure(LinkBudget budget) {
  const std::optional<RunTimeFailure> failure = Solve(budget);
  EXPECT_TRUE(failure.has_value());
  return failure ? failure->location : FailureLocation{};
}

std::string LocationText(LinkBudget budget) { return FormatLocation(LocationOfFailure(budget)); }

LinkBudget StationWith(ParameterIndex unknown, ParameterIndex i, float value) {
  LinkBudget budget = StationWith(unknown, -1);
  budget.Parameters[static_cast<std::size_t>(i)] = value;
  return budget;
}

TEST(SolveFailureTest, NamesTheFailingOperation) {
  const std::string power_ln = LocationText(StationWith(9, 1, 0));  // S1
  const std::string noise_ln = LocationText(StationWith(9, 8, 0));  // S4
  const std::string division = LocationText(StationWith(7, 8, 0));  // S6
  const std::string store = LocationText(StationWith(1, 9, 366));   // case 1, V1
  EXPECT_NE(power_ln, noise_ln);
  EXPECT_NE(power_ln, division);
  EXPECT_NE(power_ln, store);
  EXPECT_NE(noise_ln, division);
  EXPECT_NE(noise_ln, store);
  EXPECT_NE(division, store);
  // The same operation, reached from other cases or other values.
  EXPECT_EQ(LocationText(StationWith(9, 1, -5)), power_ln);
  EXPECT_EQ(LocationText(StationWith(2, 1, 0)), power_ln);
  EXPECT_EQ(LocationText(StationWith(3, 8, 0)), noise_ln);
  EXPECT_EQ(LocationText(StationWith(6, 8, 0)), division);
}

// A failing case stores what it computed before the failing operation and nothing after it.
TEST(SolveFailureTest, StoresNothingAfterTheFailingOperation) {
  LinkBudget no_power = StationWith(9, 1, 0);  // fails in S1, before any store
  ASSERT_TRUE(Solve(no_power).has_value());
  EXPECT_EQ(no_power.TransmitPowerDbw, kUntouched);
  EXPECT_EQ(no_power.ReceiverNoiseTemperature, kUntouched);
  EXPECT_EQ(no_power.SystemNoiseTemperature, kUntouched);
  EXPECT_EQ(no_power.NoisePowerDbw, kUntouched);

  LinkBudget no_bandwidth = StationWith(9, 8, 0);  // fails in S4, after P, Tr and Ts
  ASSERT_TRUE(Solve(no_bandwidth).has_value());
  EXPECT_EQ(no_bandwidth.TransmitPowerDbw, kP);
  EXPECT_EQ(no_bandwidth.ReceiverNoiseTemperature, kTr);
  EXPECT_EQ(no_bandwidth.SystemNoiseTemperature, kTs);
  EXPECT_EQ(no_bandwidth.NoisePowerDbw, kUntouched);

  LinkBudget case7 = StationWith(7, 8, 0);  // fails in S6, after P and N
  ASSERT_TRUE(Solve(case7).has_value());
  EXPECT_EQ(case7.TransmitPowerDbw, kP);
  EXPECT_EQ(case7.NoisePowerDbw, kN);
  EXPECT_EQ(case7.SystemNoiseTemperature, kUntouched);
  EXPECT_EQ(case7.ReceiverNoiseTemperature, kUntouched);

  LinkBudget case6 = StationWith(6, 8, 0);  // fails in S6, before S2
  ASSERT_TRUE(Solve(case6).has_value());
  EXPECT_EQ(case6.TransmitPowerDbw, kP);
  EXPECT_EQ(case6.NoisePowerDbw, kN);
  EXPECT_EQ(case6.SystemNoiseTemperature, kUntouched);
  EXPECT_EQ(case6.ReceiverNoiseTemperature, kUntouched);

  // 366 dB: P = (((1 - 22) + (252 - 22)) + N) + 366 = 385.462127685546875 dBW is stored, and
  // 10^38.546 is too large for V1.
  LinkBudget loud = StationWith(1, 9, 366);
  ASSERT_TRUE(Solve(loud).has_value());
  EXPECT_EQ(loud.ReceiverNoiseTemperature, kTr);
  EXPECT_EQ(loud.SystemNoiseTemperature, kTs);
  EXPECT_EQ(loud.NoisePowerDbw, kN);
  EXPECT_EQ(loud.TransmitPowerDbw, 385.462127685546875f);
}

// Just below the limit of single precision the power is stored: P = 384.462127685546875 dBW.
TEST(SolverTest, SolvesATransmitPowerJustBelowTheSingleLimit) {
  LinkBudget budget = StationWith(1, 9, 365);
  ASSERT_FALSE(Solve(budget).has_value());
  EXPECT_EQ(budget.TransmitPowerDbw, 384.462127685546875f);
  EXPECT_EQ(Value(budget, 1), 2.7939122669319155e+38f);
}

}  // namespace
}  // namespace emecalc

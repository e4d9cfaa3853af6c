/*
 * Pins the exact text of labels 1 to 9, the empty result just outside that range, and the all-zero
 * state of a default-constructed LinkBudget.
 */
#include "linkbudget/station.h"

#include <gtest/gtest.h>

namespace emecalc {
namespace {

TEST(ParameterLabel, NineLabelsInPromptOrder) {
  EXPECT_EQ(ParameterLabel(1), "Transmit Station Power (watts)");
  EXPECT_EQ(ParameterLabel(2), "Transmit Feedline Loss (db)");
  EXPECT_EQ(ParameterLabel(3), "Transmit Antenna Gain (dbi)");
  EXPECT_EQ(ParameterLabel(4), "Path Loss (251.5 - 253.5)");
  EXPECT_EQ(ParameterLabel(5), "Receive Antenna Gain (dbi)");
  EXPECT_EQ(ParameterLabel(6), "Receive Feedline Loss (db)");
  EXPECT_EQ(ParameterLabel(7), "Receiver Noise Figure (db)");
  EXPECT_EQ(ParameterLabel(8), "Receiver Bandwidth (Hz)");
  EXPECT_EQ(ParameterLabel(9), "Signal to Noise Ratio (db)");
}

// Index 0, the value UnknownIndex starts with, therefore yields empty text rather than a label.
TEST(ParameterLabel, NoLabelOutsideOneToNine) {
  EXPECT_EQ(ParameterLabel(0), "");
  EXPECT_EQ(ParameterLabel(10), "");
}

TEST(LinkBudget, StartsAtZero) {
  // A const object without an initializer compiles only if the type itself initializes its members
  // or provides a default constructor.
  const LinkBudget budget;
  // Compared with ==, so -0.0f would pass too.
  for (const float value : budget.Parameters) EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(budget.UnknownIndex, 0);
  EXPECT_EQ(budget.TransmitPowerDbw, 0.0f);
  EXPECT_EQ(budget.ReceiverNoiseTemperature, 0.0f);
  EXPECT_EQ(budget.SystemNoiseTemperature, 0.0f);
  EXPECT_EQ(budget.NoisePowerDbw, 0.0f);
}

}  // namespace
}  // namespace emecalc

/*
 * Pins the message text and number of four run-time errors, and the hexadecimal form in which a
 * location's two halves are printed.
 */
#include "runtime/run_time_error.h"

#include <gtest/gtest.h>

namespace emecalc {
namespace {

TEST(ErrorMessage, EachErrorHasItsMessage) {
  EXPECT_EQ(ErrorMessage(RunTimeError::IllegalFunctionCall), "Illegal function call");
  EXPECT_EQ(ErrorMessage(RunTimeError::Overflow), "Overflow");
  EXPECT_EQ(ErrorMessage(RunTimeError::DivisionByZero), "Division by zero");
  EXPECT_EQ(ErrorMessage(RunTimeError::InputPastEndOfFile), "Input past end of file");
}

TEST(ErrorMessage, EachErrorHasItsNumber) {
  // Compared as integers, so reordering or renumbering the enumerators fails here even when the
  // messages still match.
  EXPECT_EQ(static_cast<int>(RunTimeError::IllegalFunctionCall), 5);
  EXPECT_EQ(static_cast<int>(RunTimeError::Overflow), 6);
  EXPECT_EQ(static_cast<int>(RunTimeError::DivisionByZero), 11);
  EXPECT_EQ(static_cast<int>(RunTimeError::InputPastEndOfFile), 62);
}

TEST(FormatLocation, FourUpperCaseHexDigitsEachSideWithLeadingZeros) {
  EXPECT_EQ(FormatLocation({0x0000, 0x0000}), "0000:0000");
  EXPECT_EQ(FormatLocation({0xABCD, 0x0123}), "ABCD:0123");
  // 0x000F needs three padding zeros and 0xFFFF none, so a field without fixed width fails.
  EXPECT_EQ(FormatLocation({0x000F, 0xFFFF}), "000F:FFFF");
  EXPECT_EQ(FormatLocation({0x1A2B, 0x00C0}), "1A2B:00C0");
}

}  // namespace
}  // namespace emecalc

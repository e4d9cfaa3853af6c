/*
 * Checks ReadDecimalDouble against a table of accepted and refused texts, then repeats one of each
 * under a decimal comma locale.
 */
#include "numbers/decimal_double.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "support/decimal_comma_locale.h"

namespace emecalc {
namespace {

struct DecimalCase {
  std::string_view text;
  // Empty when the text must be refused, as for "1e999", whose value is beyond the range of a
  // double.
  std::optional<double> value;
};

// Expected values written by hand: each text's decimal value, where a double holds it exactly
// or as the literal's nearest double.
constexpr DecimalCase kCases[] = {
    {"1296", 1296.0},      {"+52.5", 52.5},       {"-0.25", -0.25},        {".5", 0.5},
    {"7.", 7.0},           {"1e3", 1000.0},       {"2.5E-2", 0.025},       {"-85", -85.0},
    {"0.1", 0.1},          {"", std::nullopt},    {"+", std::nullopt},     {"++1", std::nullopt},
    {" 1", std::nullopt},  {"1 ", std::nullopt},  {"1,5", std::nullopt},   {"0x10", std::nullopt},
    {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt}, {"1e", std::nullopt},
    {"--1", std::nullopt}, {"1-", std::nullopt},  {".", std::nullopt},
};

TEST(ReadDecimalDouble, ReadsPlainDecimalsAndNothingElse) {
  for (const DecimalCase& c : kCases) {
    // Compares the optionals without a tolerance: a refused text matches only an empty
    // expectation, never 0.
    EXPECT_EQ(ReadDecimalDouble(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ReadDecimalDouble, IgnoresADecimalCommaLocale) {
  const DecimalCommaLocale locale;
  // Stops here without the locale, since the reads below would then prove nothing about a decimal
  // comma.
  ASSERT_TRUE(locale.active) << "de_DE.UTF-8 is missing (the build makes it under LOCPATH)";
  EXPECT_EQ(ReadDecimalDouble("0.5"), 0.5);
  // The comma stays refused even where the locale writes one half this way.
  EXPECT_EQ(ReadDecimalDouble("0,5"), std::nullopt);
}

}  // namespace
}  // namespace emecalc

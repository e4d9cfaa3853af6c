#include "numbers/decimal_text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/decimal_comma_locale.h"

namespace emecalc {
namespace {

struct TextCase {
  double value;
  int precision;
  std::string_view text;
};

// Written by hand from each double's exact binary value and C's definitions of "%.*f" and
// "%.*g" (and checked with Python's % operator): 0.125 and 0.375 are exact ties, to even;
// 123.4565 is a little above its decimal; 0.1 is 0.1000000000000000055...
constexpr TextCase kFixedCases[] = {
    {0.125, 2, "0.12"},
    {0.375, 2, "0.38"},
    {2.5, 0, "2"},
    {-0.0004, 3, "-0.000"},
    {123.4565, 3, "123.457"},
    {0.1, 17, "0.10000000000000001"},
    {1e21, 1, "1000000000000000000000.0"},
    {-45.0, 1, "-45.0"},
};

constexpr TextCase kSignificantCases[] = {
    {251.65234, 7, "251.6523"},
    {1.5e10, 7, "1.5e+10"},
    {0.0001, 7, "0.0001"},
    {0.00001234, 7, "1.234e-05"},
    {1234567.0, 7, "1234567"},
    {12345678.0, 7, "1.234568e+07"},
    {0.5, 7, "0.5"},
    {9999999.5, 7, "1e+07"},
    {261.5831, 4, "261.6"},
};

TEST(DecimalText, FixedDecimalsAsPrintfWritesThem) {
  for (const TextCase& c : kFixedCases) {
    EXPECT_EQ(FixedDecimalText(c.value, c.precision), c.text) << c.value << " to " << c.precision;
  }
}

TEST(DecimalText, SignificantDigitsAsPrintfWritesThem) {
  for (const TextCase& c : kSignificantCases) {
    EXPECT_EQ(SignificantDigitsText(c.value, c.precision), c.text)
        << c.value << " to " << c.precision;
  }
}

TEST(DecimalText, IgnoresADecimalCommaLocale) {
  const DecimalCommaLocale locale;
  ASSERT_TRUE(locale.active) << "de_DE.UTF-8 is missing (the build makes it under LOCPATH)";
  EXPECT_EQ(FixedDecimalText(-0.5, 2), "-0.50");
  EXPECT_EQ(SignificantDigitsText(1296.25, 7), "1296.25");
}

}  // namespace
}  // namespace emecalc

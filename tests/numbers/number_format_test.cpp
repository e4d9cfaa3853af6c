#include "numbers/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numbers/float_bits.h"
#include "support/decimal_comma_locale.h"

namespace emecalc {
namespace {

struct FormatCase {
  const char* name;
  float value;
  std::string text;
};

float FromBits(std::uint32_t bits) { return emecalc::FloatWithBits(bits); }

std::vector<FormatCase> FormatCases() {
  return {
      // The table of edge cases.
      {"zero", 0.0f, " 0"},
      {"negative zero", -0.0f, " 0"},
      {"five hundred", 500.0f, " 500"},
      {"one half", 0.5f, " .5"},
      // The single nearest 0.01 is 0.0099999997764825...: 8th digit 7 rounds 9999999 up to 1E-2.
      {"minus one hundredth", -0.01f, "-.01"},
      // 0.100000001490116...: 8th digit 0.
      {"one tenth", 0.1f, " .1"},
      // 1.99999988079071...: 8th digit 8, 1999999 carries to 2000000.
      {"largest single below 2", std::nextafter(2.0f, 0.0f), " 2"},
      {"ten million", 1e7f, " 1E+07"},
      // Within 2^-24 of 1.5E-7: 1.49999992... or 1.5000000..., both 1.5 at seven digits; e = -8.
      {"1.5E-7", 1.5e-7f, " 1.5E-07"},
      // 11258999 * 2^-50 = 9.9999999392...E-9 (1E-8 * 2^50 = 11258999.068...): 8th digit 9.
      {"1E-8", 1e-8f, " 1E-08"},
      {"1.38E-23", 1.38e-23f, " 1.38E-23"},
      {"positive infinity", INFINITY, " 1.#INF"},
      {"negative infinity", -INFINITY, "-1.#INF"},
      {"default not-a-number", FromBits(0xFFC00000), "-1.#IND"},
      {"quiet not-a-number, sign clear", FromBits(0x7FC00000), " 1.#NAN"},

      // Further behaviour.
      {"largest seven-digit integer", 9999999.0f, " 9999999"},
      // 10000004: 8th digit 4 is dropped, 1000000 * 10 is 10^7.
      {"rounds down to ten million", 10000004.0f, " 1E+07"},
      // Eight-digit integers below 2^24 ending in 5, with an even 7th digit: always up.
      {"8th digit 5 after even 4", 12345645.0f, " 1.234565E+07"},
      {"8th digit 5 after even 0", 10000005.0f, " 1.000001E+07"},
      // 8589935 * 2^-33 = 0.0010000000475 (0.001 * 2^33 = 8589934.592).
      {"single nearest 0.001", 0.001f, " .001"},
      // 8589934 * 2^-33 = 0.00099999993108: seven nines, 8th digit 3.
      {"single below 0.001", std::nextafter(0.001f, 0.0f), " 9.999999E-04"},
      // 3.40282346638528...E38: 8th digit 4.
      {"largest finite single", FLT_MAX, " 3.402823E+38"},
      // 2^-149 = 1.40129846432...E-45: 8th digit 4.
      {"smallest subnormal", FromBits(0x00000001), " 1.401298E-45"},
      {"negative largest finite single", -FLT_MAX, "-3.402823E+38"},

      // Layouts and the choice of notation.
      {"one", 1.0f, " 1"},
      {"minus one", -1.0f, "-1"},
      {"twelve and a half", 12.5f, " 12.5"},
      {"minus twelve and a half", -12.5f, "-12.5"},
      {"seven digits with point", 1234.567f, " 1234.567"},
      // 123456.703125: 8th digit 0.
      {"one digit after point", 123456.7f, " 123456.7"},
      // 2^47 * 1E-7 = 14073748.836, so the single is 14073749 * 2^-47 = 1.0000000117E-7.
      {"1E-7 stays fixed", 1e-7f, " .0000001"},
      // Within 2^-24 of the decimal value, the 16-digit form still rounds to six or seven digits.
      {"six digits below 0.1 stay fixed", 0.0123456f, " .0123456"},
      {"seven digits below 0.1 go to exponent", 0.01234567f, " 1.234567E-02"},
      {"negative exponent form", -1.5e-7f, "-1.5E-07"},
      {"minus ten million", -1e7f, "-1E+07"},
      {"2^24", 16777216.0f, " 1.677722E+07"},

      // Not-a-number patterns other than the default.
      {"sign set and a low fraction bit", FromBits(0xFFC00001), "-1.#NAN"},
      {"signalling, sign clear", FromBits(0x7F800001), " 1.#NAN"},
      {"signalling, sign set", FromBits(0xFF800001), "-1.#NAN"},
  };
}

TEST(FormatNumber, ShowsEachCase) {
  for (const FormatCase& c : FormatCases()) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << c.name;
  }
}

// Integers below 10^7 are exact singles of at most seven digits: they show as those digits,
// without a point or an exponent.
TEST(FormatNumber, IntegersBelowTenMillionAreTheirDigits) {
  for (int value = 1; value < 10000000; value += 997) {
    EXPECT_EQ(FormatNumber(static_cast<float>(value)), " " + std::to_string(value)) << value;
    EXPECT_EQ(FormatNumber(static_cast<float>(-value)), "-" + std::to_string(value)) << value;
  }
}

#if defined(EMECALC_TEST_LOCALE)
// A locale with a decimal comma must change nothing.
TEST(FormatNumber, IgnoresTheLocale) {
  const std::string before = FormatNumber(12.5f);
  std::string within, small;
  {
    const DecimalCommaLocale locale;
    ASSERT_TRUE(locale.active) << "de_DE.UTF-8 is missing (the build makes it under LOCPATH)";
    within = FormatNumber(12.5f);
    small = FormatNumber(1.5e-7f);
  }
  EXPECT_EQ(before, " 12.5");
  EXPECT_EQ(within, " 12.5");
  EXPECT_EQ(small, " 1.5E-07");
}
#endif

}  // namespace
}  // namespace emecalc

#include "numbers/number_parse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/float_bits.h"
#include "support/decimal_comma_locale.h"
#include "support/parse_status_name.h"

namespace emecalc {
namespace {

using enum ParseStatus;

struct ParseCase {
  std::string_view typed;  // the field alone, parsed from its first character
  ParseStatus status;
  std::size_t used;
  float value;  // compared bit for bit when the status is Ok
};

void ExpectCases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const ParseResult result = ParseNumber(c.typed, 0);
    const std::string name = "typed \"" + std::string(c.typed) + "\"";
    EXPECT_EQ(StatusName(result.status), StatusName(c.status)) << name;
    EXPECT_EQ(result.used, c.used) << name;
    if (c.status == Ok && result.status == Ok) {
      EXPECT_EQ(emecalc::BitsOf(result.value), emecalc::BitsOf(c.value))
          << name << ": got " << result.value << ", expected " << c.value;
    }
  }
}

constexpr float kSmallestSubnormal = 0x1p-149f;

TEST(ParseNumber, TableOfEdgeCases) {
  ExpectCases({
      {"", Ok, 0, 0.0f},
      {"1 00", Ok, 4, 100.0f},
      {"- 5", Ok, 3, -5.0f},
      {"1e3", Ok, 3, 1000.0f},
      {"1D3", Ok, 3, 1000.0f},
      {"1E+3", Ok, 4, 1000.0f},
      {"1E", Ok, 2, 1.0f},
      {"E5", Ok, 2, 0.0f},
      {".5", Ok, 2, 0.5f},
      {"-.5", Ok, 3, -0.5f},
      {"5.", Ok, 2, 5.0f},
      {"-0", Ok, 2, 0.0f},  // +0: the bit comparison rejects -0
      {"0.1", Ok, 3, 0.1f},
      {"1E39", Overflow, 4, 0.0f},
      {"1E400", Overflow, 5, 0.0f},
      {"1E-46", Ok, 5, 0.0f},
      // Between 2^-149 (1.401E-45) and the midpoint to 2^-148 (2.10E-45).
      {"1.5E-45", Ok, 7, kSmallestSubnormal},
      {"&HFF", Ok, 4, 255.0f},
      {"&hff", Ok, 4, 255.0f},
      {"&O17", Ok, 4, 15.0f},
      {"&17", Ok, 3, 15.0f},
      {"&H-10", Ok, 5, -16.0f},
      {"5%", Ok, 2, 5.0f},
      {"5&", Ok, 2, 5.0f},
      {"5!", Ok, 2, 5.0f},
      {"5#", Ok, 2, 5.0f},
      {"5 %", Ok, 3, 5.0f},
      {"5.5%", TypeMismatch, 4, 0.0f},
      {"1E3%", TypeMismatch, 4, 0.0f},
      {"1E400%", TypeMismatch, 6, 0.0f},
      {"12abc", Ok, 2, 12.0f},
      {"1.2.3", Ok, 3, 1.2f},
      {"--5", Ok, 1, 0.0f},
      {"abc", Ok, 0, 0.0f},
  });
}

TEST(ParseNumber, BlanksOnlyTakeNothingFromTheirEnd) {
  // The caller skips the blanks and hands over the end of the line.
  const ParseResult result = ParseNumber("   ", 3);
  EXPECT_EQ(result.status, Ok);
  EXPECT_EQ(result.used, 0u);
  EXPECT_EQ(emecalc::BitsOf(result.value), 0u);
}

TEST(ParseNumber, IntegerSuffixes) {
  ExpectCases({
      {"32767%", Ok, 6, 32767.0f},
      {"32768%", TypeMismatch, 6, 0.0f},
      {"32768&", Ok, 6, 32768.0f},
      {"-32768%", Ok, 7, -32768.0f},
      {"-32769%", TypeMismatch, 7, 0.0f},
      {"-0%", Ok, 3, 0.0f},
      {"000000000000000000000032767%", Ok, 28, 32767.0f},  // leading zeros are not significant
      // 2^31 - 1 rounds to the single 2^31.
      {"2147483647&", Ok, 11, 2147483648.0f},
      {"2147483648&", TypeMismatch, 11, 0.0f},
      {"-2147483648&", Ok, 12, -2147483648.0f},
      {"-2147483649&", TypeMismatch, 12, 0.0f},
      {"12345678901234567890&", TypeMismatch, 21, 0.0f},
      {"5.%", TypeMismatch, 3, 0.0f},
      {"1E%", TypeMismatch, 3, 0.0f},
      {"%", TypeMismatch, 1, 0.0f},  // no digit
      {"!", Ok, 1, 0.0f},
      {"5.5!", Ok, 4, 5.5f},
      {"1E400!", Overflow, 6, 0.0f},
      {"1E400#", Overflow, 6, 0.0f},
  });
}

TEST(ParseNumber, EdgeOfTheSingleRange) {
  // The largest single is (2 - 2^-23) * 2^127 = 3.40282347E38; halfway to 2^128 lies
  // (2 - 2^-24) * 2^127 = 3.40282357E38, and a tie there goes to the even 2^128: beyond.
  ExpectCases({
      {"3.4028235E38", Ok, 12, FLT_MAX},
      {"-3.4028235E38", Ok, 13, -FLT_MAX},
      {"3.4028236E38", Overflow, 12, 0.0f},
      {"-3.4028236E38", Overflow, 13, 0.0f},
      // The midpoint itself: cut to 18 digits it lies 6.4E20 below, but its nearest double (they
      // are 2^75 = 3.8E22 apart here) is still the midpoint.
      {"340282356779733661637539395458142568448", Overflow, 39, 0.0f},
      {"1E308", Overflow, 5, 0.0f},
      {"1E309", Overflow, 5, 0.0f},  // beyond the double range too
      {"1E99999999999", Overflow, 13, 0.0f},
      {"0E400", Ok, 5, 0.0f},
      {"1E-99999999999", Ok, 14, 0.0f},
      {"-1E-46", Ok, 6, -0.0f},  // a nonzero mantissa keeps its sign when it underflows
      // Below the midpoint 2^-150 = 7.0E-46 the value goes to 0, above it to 2^-149.
      {"7E-46", Ok, 5, 0.0f},
      {"7.1E-46", Ok, 7, kSmallestSubnormal},
      {"-1.5E-45", Ok, 8, -kSmallestSubnormal},
  });
}

TEST(ParseNumber, HexadecimalAndOctal) {
  ExpectCases({
      {"&", Ok, 1, 0.0f},
      {"&H", Ok, 2, 0.0f},
      {"&O", Ok, 2, 0.0f},
      {"&h", Ok, 2, 0.0f},
      {"&o", Ok, 2, 0.0f},
      {"&HfF", Ok, 4, 255.0f},
      {"&o-17", Ok, 5, -15.0f},
      {"&H+10", Ok, 5, 16.0f},
      {"&-17", Ok, 4, -15.0f},
      // Upper 16 bits zero and no & behind: the lower 16 bits are signed.
      {"&HFFFF", Ok, 6, -1.0f},
      {"&H7FFF", Ok, 6, 32767.0f},
      {"&H8000", Ok, 6, -32768.0f},
      {"&H10000", Ok, 7, 65536.0f},
      {"&HFFFF%", Ok, 7, -1.0f},
      {"&HFFFF&", Ok, 7, 65535.0f},
      {"&H8000&", Ok, 7, 32768.0f},
      {"&H8000%", Ok, 7, -32768.0f},
      {"&H-8000%", Ok, 8, -32768.0f},
      {"&H10000%", TypeMismatch, 8, 0.0f},
      // Thirty-two 1 bits read as -1 in 32 bits, but U = 2^32 - 1 is outside the signed range.
      {"&HFFFFFFFF", Ok, 10, -1.0f},
      {"&HFFFFFFFF%", TypeMismatch, 11, 0.0f},
      {"&HFFFFFFFF&", TypeMismatch, 11, 0.0f},
      {"&H80000000", Ok, 10, -2147483648.0f},
      {"&H80000000&", TypeMismatch, 11, 0.0f},
      {"&H-80000000&", Ok, 12, -2147483648.0f},
      // -1 negated is 0xFFFFFFFF: upper half set, so a 32-bit reading.
      {"&H-1", Ok, 4, -1.0f},
      {"&H-FFFF%", TypeMismatch, 8, 0.0f},  // -65535
      {"&H%", TypeMismatch, 3, 0.0f},       // no digit
      {"&&", TypeMismatch, 2, 0.0f},
      {"&H!", Ok, 3, 0.0f},
      {"&H10#", Ok, 5, 16.0f},
      // A blank or a character outside the radix ends the number; no suffix is searched after it.
      {"&H1 0", Ok, 3, 1.0f},
      {"&H1 %", Ok, 3, 1.0f},
      {"&H1G", Ok, 3, 1.0f},
      {"&O18", Ok, 3, 1.0f},
      {"&H 1", Ok, 2, 0.0f},
      {"& H1", Ok, 1, 0.0f},
      // 0x12345678 = 305419896 fills 28 bits; a 9th digit no longer fits and is left over.
      // Singles from 2^28 are 32 apart: 305419896 = 9544371.75 * 32 rounds to 9544372 * 32.
      {"&H123456789", Ok, 10, 305419904.0f},
      {"&H1FFFFFFFF", Ok, 10, 536870912.0f},    // 0x1FFFFFFF = 2^29 - 1 rounds to 2^29
      {"&H000000000001", Ok, 14, 1.0f},         // leading zeros always fit
      {"&O37777777777", Ok, 13, -1.0f},         // 2^32 - 1
      {"&O377777777770", Ok, 13, -1.0f},        // the 12th digit would need 35 bits
      {"&O40000000000", Ok, 12, 536870912.0f},  // 4 * 8^9 = 2^29, the next 0 does not fit
  });
}

TEST(ParseNumber, DecimalSyntax) {
  ExpectCases({
      {"1\t2\n3\r4", Ok, 7, 1234.0f},
      {"1 E 5", Ok, 5, 100000.0f},
      {"1 e - 2", Ok, 7, 0.01f},
      {"+ . 2 5", Ok, 7, 0.25f},
      {"- ", Ok, 2, 0.0f},
      {"-", Ok, 1, 0.0f},
      {".", Ok, 1, 0.0f},
      {"..", Ok, 2, 0.0f},  // second point before any digit is taken, mantissa empty
      {"..5", Ok, 2, 0.0f},
      {"..E2", Ok, 4, 0.0f},
      {"...", Ok, 2, 0.0f},
      {"1..", Ok, 2, 1.0f},
      {"0..5", Ok, 2, 0.0f},
      {"E", Ok, 1, 0.0f},
      {"d-7", Ok, 3, 0.0f},
      {"-E5", Ok, 3, 0.0f},
      {"1E+", Ok, 3, 1.0f},
      {"1Ex", Ok, 2, 1.0f},
      {"1EE", Ok, 2, 1.0f},
      {"1E5E", Ok, 3, 100000.0f},
      {"2.5e0000000000000000000000000000001", Ok, 35, 25.0f},
      {"12,5", Ok, 2, 12.0f},
      {"5%3", Ok, 2, 5.0f},
      {"5% ", Ok, 2, 5.0f},  // nothing is taken after the suffix
      {"5 ", Ok, 2, 5.0f},   // blanks are transparent: taken up to the next character
      {"5 x", Ok, 2, 5.0f},
      {"+-5", Ok, 1, 0.0f},
      {"x5", Ok, 0, 0.0f},
      {"0.0001", Ok, 6, 0.0001f},
      {"000.000", Ok, 7, 0.0f},
      {"-0.0E-5", Ok, 7, 0.0f},
      {"123456789", Ok, 9, 123456792.0f},  // singles from 2^26 are 8 apart: 15432098.625 * 8
  });
}

TEST(ParseNumber, DigitsBeyondTheEighteenthOnlyMoveThePoint) {
  ExpectCases({
      // 22 digits: the four beyond the 18th are dropped but keep the value at 10^21. (The single
      // nearest 10^21 is not near a tie, 10^21 / 2^46 = 14210854.715..., so rounding through the
      // double and rounding directly agree.)
      {"1000000000000000000000", Ok, 22, 1e21f},
      {"0.0000000000000000000000000000000000000001", Ok, 42, 1e-40f},
      // 2^24 + 1 lies halfway between the singles 2^24 and 2^24 + 2 and goes to the even 2^24,
      // also with nonzero digits beyond the 18th (here the 19th and 20th).
      {"16777217.000000000009", Ok, 21, 16777216.0f},
      {"16777217", Ok, 8, 16777216.0f},
      {"16777219", Ok, 8, 16777220.0f},  // halfway between 2^24 + 2 and 2^24 + 4: to the even one
  });
}

TEST(ParseNumber, RoundsToDoubleThenToSingle) {
  // A = 2^53 + 2^29 = 9007199791611904 is halfway between the singles 2^53 and 2^53 + 2^30.
  // Doubles there are 2 apart, so A + 1 is halfway between the doubles A (even significand
  // 2^52 + 2^28) and A + 2 (odd): it rounds to A, and A to the even single 2^53. Rounded
  // directly it would go up to 2^53 + 2^30 = 9007200328482816.
  ExpectCases({
      {"9007199791611904", Ok, 16, 0x1p53f},
      {"9007199791611905", Ok, 16, 0x1p53f},
      {"9007199791611906", Ok, 16, 9007200328482816.0f},
      // Digits beyond the 18th are cut before rounding: A + 1 stays a double tie and still goes
      // down, although the true value is above it.
      {"9007199791611905.001", Ok, 20, 0x1p53f},
      {"9007199791611905.00000009", Ok, 25, 0x1p53f},
      {"90071997916119050001E-4", Ok, 23, 0x1p53f},
      // With the extra digit inside the 18, it counts: above the double tie, so A + 2, so up.
      {"9007199791611905.01", Ok, 19, 9007200328482816.0f},
  });
}

TEST(ParseNumber, StartsWhereTheCallerSays) {
  const ParseResult second = ParseNumber("12, -3.5", 4);
  EXPECT_EQ(second.status, Ok);
  EXPECT_EQ(second.used, 4u);
  EXPECT_EQ(second.value, -3.5f);

  const ParseResult radix = ParseNumber("x,&H10", 2);
  EXPECT_EQ(radix.status, Ok);
  EXPECT_EQ(radix.used, 4u);
  EXPECT_EQ(radix.value, 16.0f);
}

// The plain reading: where it stops, the value, and the part of the text that is written back
// as typed (empty where it is not offered). The parts are the screens' forms, written by hand;
// the rule's limits come from the spacing of singles: 2^-33 against the seventh digit's 10^-10
// at .0009766, 1 against 1 at 8388608.
TEST(ScanPlainDecimal, StopsReadsAndOffersTheScreensText) {
  struct Case {
    std::string_view text;
    std::size_t start;
    std::size_t end;  // start when no plain decimal begins there
    float value;
    std::string_view shown;
  };
  for (const Case& c : {
           Case{"500", 0, 3, 500.0f, "500"},
           Case{"500.00", 0, 6, 500.0f, "500"},
           Case{"-0.050", 0, 6, -0.05f, ".05"},
           Case{"+012.5", 0, 6, 12.5f, "12.5"},
           Case{"5.", 0, 2, 5.0f, "5"},
           Case{".5", 0, 2, 0.5f, ".5"},
           Case{"1.20,3", 0, 4, 1.2f, "1.2"},
           Case{"7,-1.010", 2, 8, -1.01f, "1.01"},
           Case{"1234567", 0, 7, 1234567.0f, "1234567"},
           Case{"1000000", 0, 7, 1000000.0f, "1000000"},
           Case{"8388607", 0, 7, 8388607.0f, "8388607"},
           Case{".0000001", 0, 8, 1e-7f, ".0000001"},
           Case{".0009765", 0, 8, 0.0009765f, ".0009765"},
           Case{"2.5 ", 0, 3, 2.5f, "2.5"},
           Case{"1.2.3", 0, 3, 1.2f, "1.2"},
           // Read, but not offered: zero, eight digits, the exponent form (a first digit of
           // 10^7, a last one below 10^-7), and the ranges where singles lie as far apart as
           // the seventh digit's unit.
           Case{"0.000", 0, 5, 0.0f, ""},
           Case{"-0", 0, 2, 0.0f, ""},
           Case{"12345678", 0, 8, 12345678.0f, ""},
           Case{"10000000", 0, 8, 10000000.0f, ""},
           Case{".00000001", 0, 9, 1e-8f, ""},
           Case{".0000009999", 0, 11, 9.999e-7f, ""},
           Case{"8388608", 0, 7, 8388608.0f, ""},
           Case{".0009766", 0, 8, 0.0009766f, ""},
           // No plain decimal: no digit, a blank first, more than 18 digits.
           Case{"", 0, 0, 0.0f, ""},
           Case{"-", 0, 0, 0.0f, ""},
           Case{"+.", 0, 0, 0.0f, ""},
           Case{" 5", 0, 0, 0.0f, ""},
           Case{"1234567890123456789", 0, 0, 0.0f, ""},
       }) {
    PlainDecimal plain;
    plain.value = 99.0f;
    const std::size_t end = ScanPlainDecimal(c.text, c.start, plain);
    const std::string name = "\"" + std::string(c.text) + "\" from " + std::to_string(c.start);
    EXPECT_EQ(end, c.end) << name;
    if (end == c.start) {
      EXPECT_EQ(plain.value, 99.0f) << name << ": left as it was";
      continue;
    }
    EXPECT_EQ(emecalc::BitsOf(plain.value), emecalc::BitsOf(c.value)) << name;
    EXPECT_EQ(ShownPart(c.text.substr(c.start), plain), c.shown) << name;
  }
}

TEST(ParsePlainDecimal, TakesOnlyATextThatIsAPlainDecimalWhole) {
  PlainDecimal plain;
  EXPECT_TRUE(ParsePlainDecimal("-2.50", plain));
  EXPECT_EQ(plain.value, -2.5f);
  EXPECT_EQ(ShownPart("-2.50", plain), "2.5");
  for (const std::string_view text : {"", "2.5 ", "1.2.3", "1e3", "5%", "1 000", "12,5", "-"})
    EXPECT_FALSE(ParsePlainDecimal(text, plain)) << '"' << text << '"';
}

#if defined(EMECALC_TEST_LOCALE)
// A locale with a decimal comma must change nothing.
TEST(ParseNumber, IgnoresTheLocale) {
  ParseResult point, comma, big;
  {
    const DecimalCommaLocale locale;
    ASSERT_TRUE(locale.active) << "de_DE.UTF-8 is missing (the build makes it under LOCPATH)";
    point = ParseNumber("12.5", 0);
    comma = ParseNumber("12,5", 0);
    big = ParseNumber("1234567.5E-3", 0);
  }
  EXPECT_EQ(point.used, 4u);
  EXPECT_EQ(point.value, 12.5f);
  EXPECT_EQ(comma.used, 2u);
  EXPECT_EQ(comma.value, 12.0f);
  EXPECT_EQ(big.used, 12u);
  EXPECT_EQ(big.value, 1234.5675f);
}
#endif

}  // namespace
}  // namespace emecalc

// The references of the checks, held against values worked out by hand and against a second
// exact method of their own, before they are trusted to judge the program's code.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "big_unsigned.h"
#include "numbers/float_bits.h"
#include "reference_format.h"
#include "reference_parse.h"
#include "reference_solver.h"
#include "solve_back_bound.h"

namespace emecalc::checks {
namespace {

std::uint32_t Bits(float value) { return emecalc::BitsOf(value); }

// The value is held as a bit pattern, which lets a row name one particular not-a-number payload.
struct FormatRow {
  const char* what;
  std::uint32_t bits;
  const char* text;
};

// The rows pin the layout: a blank or a minus sign first, no zero before the point, and at most
// seven significant digits. A tie at the eighth digit goes away from zero, not to even: 12345665
// gives 1.234567E+07 although 1.234566 ends in an even digit. Small values stay fixed while seven
// decimals hold them, as .0123456 does; .01234567 would need eight and takes an exponent.
TEST(ReferenceFormat, TextsWorkedOutByHand) {
  const FormatRow rows[] = {
      {"zero", Bits(0.0f), " 0"},
      {"negative zero", Bits(-0.0f), " 0"},
      {"500", Bits(500.0f), " 500"},
      {"one half", Bits(0.5f), " .5"},
      {"minus one hundredth", Bits(-0.01f), "-.01"},
      {"one tenth", Bits(0.1f), " .1"},
      {"12.5", Bits(12.5f), " 12.5"},
      {"largest below 2", Bits(std::nextafter(2.0f, 0.0f)), " 2"},
      {"10^7", Bits(1e7f), " 1E+07"},
      {"1.5e-7", Bits(1.5e-7f), " 1.5E-07"},
      {"1e-8", Bits(1e-8f), " 1E-08"},
      {"Boltzmann", Bits(1.38e-23f), " 1.38E-23"},
      {"+infinity", 0x7F800000U, " 1.#INF"},
      {"-infinity", 0xFF800000U, "-1.#INF"},
      {"default not-a-number", 0xFFC00000U, "-1.#IND"},
      {"quiet not-a-number, sign clear", 0x7FC00000U, " 1.#NAN"},
      {"signalling not-a-number", 0x7F800001U, " 1.#NAN"},
      {"not-a-number, sign set, other payload", 0xFFC00001U, "-1.#NAN"},
      {"largest seven-digit integer", Bits(9999999.0f), " 9999999"},
      {"rounds to 10^7 at seven digits", Bits(10000004.0f), " 1E+07"},
      {"8th digit 5 rounds up", Bits(10000005.0f), " 1.000001E+07"},
      {"8th digit 5, even 7th digit", Bits(12345665.0f), " 1.234567E+07"},
      {"8th digit 5 below 2^24", Bits(16777215.0f), " 1.677722E+07"},
      {"nearest to 0.001", Bits(0.001f), " .001"},
      {"just below 0.001", Bits(std::nextafter(0.001f, 0.0f)), " 9.999999E-04"},
      {"largest finite", 0x7F7FFFFFU, " 3.402823E+38"},
      {"smallest subnormal", 0x00000001U, " 1.401298E-45"},
      {"10^-7 stays fixed", Bits(1e-7f), " .0000001"},
      {"six digits below 0.1", Bits(0.0123456f), " .0123456"},
      {"seven digits below 0.1", Bits(0.01234567f), " 1.234567E-02"},
      {"minus 2^24", Bits(-16777216.0f), "-1.677722E+07"},
      {"2^-20", Bits(std::ldexp(1.0f, -20)), " 9.536743E-07"},
      {"a third", Bits(1.0f / 3.0f), " .3333333"},
  };
  for (const FormatRow& row : rows) {
    EXPECT_EQ(ReferenceFormatNumber(row.bits).text, row.text) << row.what;
  }
}

// The first 16 digits of a float from the full decimal expansion of its exact value, a
// method that shares nothing with the reference's scaled 128/256-bit arithmetic.
SixteenDigits SixteenDigitsFromExpansion(std::uint32_t bits) {
  // Splits the float into m * 2^e. The 150 is the exponent bias 127 plus the 23 fraction bits, so
  // 1.0 is 2^23 * 2^-23. A subnormal has no implied top bit and keeps the exponent of the smallest
  // normal numbers, -149.
  std::uint32_t biased = (bits >> 23) & 0xFFU;
  std::uint64_t m = biased == 0 ? (bits & 0x7FFFFFU) : ((bits & 0x7FFFFFU) | 0x800000U);
  int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  BigUnsigned exact(m);
  int exponent = 0;
  if (e >= 0) {
    exact.ShiftLeft(static_cast<std::size_t>(e));
  } else {
    // For negative e, m * 2^e equals m * 5^-e * 10^e, so multiplying by 5 keeps the digits exact
    // and leaves only a power of ten. 0.5 is 2^23 * 2^-24, which becomes a 5 with 23 zeros and the
    // exponent -24.
    for (int i = 0; i < -e; ++i) exact.MultiplySmall(5);
    exponent = e;
  }
  std::string digits = exact.ToDecimal();
  SixteenDigits result;
  // A short expansion is exact and is only padded: 16777216 gains eight zeros and the exponent -8.
  if (digits.size() <= 16) {
    exponent -= static_cast<int>(16 - digits.size());
    digits.append(16 - digits.size(), '0');
    result.digits = std::stoull(digits);
    result.exponent = exponent;
    return result;
  }
  std::string rest = digits.substr(16);
  result.digits = std::stoull(digits.substr(0, 16));
  // Each digit cut off raises the exponent by one: the 24 digits of 0.5 leave 8 behind, so -24
  // becomes -16.
  result.exponent = exponent + static_cast<int>(rest.size());
  // The search starts after the first digit cut off; any non-zero digit there puts a tail that
  // begins with 5 above the half.
  bool beyond_half = rest.find_first_not_of('0', 1) != std::string::npos;
  result.exact_tie = rest[0] == '5' && !beyond_half;
  // Rounds half to even: a tail of exactly 5000... raises the kept digits only when they are odd.
  if (rest[0] > '5' || (rest[0] == '5' && (beyond_half || result.digits % 2 == 1))) {
    ++result.digits;
  }
  // Rounding up sixteen nines gives 10^16, which has 17 digits; its last digit is 0, so the
  // division loses nothing.
  if (result.digits == 10'000'000'000'000'000ULL) {
    result.digits /= 10;
    ++result.exponent;
  }
  return result;
}

TEST(ReferenceFormat, SixteenDigitsAgreeWithFullExpansion) {
  // A failed ASSERT_EQ leaves only this lambda, so the loops go on to the remaining patterns.
  auto check = [](std::uint32_t bits) {
    SixteenDigits fast = ReferenceSixteenDigits(bits);
    SixteenDigits slow = SixteenDigitsFromExpansion(bits);
    ASSERT_EQ(fast.digits, slow.digits) << std::hex << bits;
    ASSERT_EQ(fast.exponent, slow.exponent) << std::hex << bits;
    ASSERT_EQ(fast.exact_tie, slow.exact_tie) << std::hex << bits;
  };
  // Every exponent, with the lowest, highest and spread-out fractions.
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    for (std::uint32_t fraction : {0x000001U, 0x000002U, 0x7FFFFFU, 0x400000U, 0x123457U}) {
      check(biased << 23 | fraction);
    }
    // Exponent field 0 with an empty fraction is zero, which has no leading digit to compare. The
    // loop stops before field 255, which holds the infinities and not-a-numbers.
    if (biased != 0) check(biased << 23);
  }
  for (std::uint32_t i = 0; i < 200000; ++i) {
    // The multiplier is odd, so the products modulo 2^32 are all different and spread over the
    // exponents; the mask then clears the sign. Patterns that come out as zero, infinity or
    // not-a-number are skipped.
    std::uint32_t bits = (i * 2654435761U) & 0x7FFFFFFFU;
    if ((bits >> 23) != 0xFF && bits != 0) check(bits);
  }
}

// used is the number of characters the reading takes, which can be less than the length of typed:
// "12abc" uses 2.
struct ParseRow {
  const char* typed;
  std::size_t used;
  ParseStatus status;
  std::uint32_t bits;  // compared when status is Ok
};

constexpr ParseStatus kOk = ParseStatus::Ok;
constexpr ParseStatus kOverflow = ParseStatus::Overflow;
constexpr ParseStatus kMismatch = ParseStatus::TypeMismatch;

TEST(ReferenceParse, FieldsWorkedOutByHand) {
  // Blanks are skipped inside a decimal number ("1 00" is 100) but stop a radix one ("&H 1" uses
  // 2). The suffix % demands a whole number from -32768 to 32767 written without point or
  // exponent, and that mismatch wins over an overflow, as "1E400%" shows. An unsigned radix value
  // of up to 16 bits reads as a signed 16-bit number unless & follows: &HFFFF is -1 and &HFFFF& is
  // 65535.
  const ParseRow rows[] = {
      {"", 0, kOk, 0},
      {"1 00", 4, kOk, Bits(100.0f)},
      {"- 5", 3, kOk, Bits(-5.0f)},
      {"1e3", 3, kOk, Bits(1000.0f)},
      {"1D3", 3, kOk, Bits(1000.0f)},
      {"1E+3", 4, kOk, Bits(1000.0f)},
      {"1E", 2, kOk, Bits(1.0f)},
      {"E5", 2, kOk, 0},
      {".5", 2, kOk, Bits(0.5f)},
      {"-.5", 3, kOk, Bits(-0.5f)},
      {"5.", 2, kOk, Bits(5.0f)},
      {"-0", 2, kOk, 0},
      {"-", 1, kOk, 0},
      {".", 1, kOk, 0},
      {"0.1", 3, kOk, 0x3DCCCCCDU},
      {"1E39", 4, kOverflow, 0},
      {"1E400", 5, kOverflow, 0},
      {"1E-46", 5, kOk, 0},
      {"1.5E-45", 7, kOk, 0x00000001U},
      {"&HFF", 4, kOk, Bits(255.0f)},
      {"&hff", 4, kOk, Bits(255.0f)},
      {"&O17", 4, kOk, Bits(15.0f)},
      {"&17", 3, kOk, Bits(15.0f)},
      {"&H-10", 5, kOk, Bits(-16.0f)},
      {"5%", 2, kOk, Bits(5.0f)},
      {"5&", 2, kOk, Bits(5.0f)},
      {"5!", 2, kOk, Bits(5.0f)},
      {"5#", 2, kOk, Bits(5.0f)},
      {"5 %", 3, kOk, Bits(5.0f)},
      {"5.5%", 4, kMismatch, 0},
      {"1E3%", 4, kMismatch, 0},
      {"1E400%", 6, kMismatch, 0},
      {"1E400!", 6, kOverflow, 0},
      {"12abc", 2, kOk, Bits(12.0f)},
      {"1.2.3", 3, kOk, 0x3F99999AU},
      {"--5", 1, kOk, 0},
      {"abc", 0, kOk, 0},
      {"32768%", 6, kMismatch, 0},
      {"32768&", 6, kOk, Bits(32768.0f)},
      {"-32768%", 7, kOk, Bits(-32768.0f)},
      {"-32769%", 7, kMismatch, 0},
      {"2147483647&", 11, kOk, Bits(2147483648.0f)},
      {"2147483648&", 11, kMismatch, 0},
      {"-2147483648&", 12, kOk, Bits(-2147483648.0f)},
      {"&", 1, kOk, 0},
      {"&H", 2, kOk, 0},
      {"&O", 2, kOk, 0},
      {"&HFFFF", 6, kOk, Bits(-1.0f)},
      {"&H8000", 6, kOk, Bits(-32768.0f)},
      {"&H10000", 7, kOk, Bits(65536.0f)},
      {"&HFFFF%", 7, kOk, Bits(-1.0f)},
      {"&HFFFF&", 7, kOk, Bits(65535.0f)},
      {"&HFFFFFFFF%", 11, kMismatch, 0},
      {"&HFFFFFFFF", 10, kOk, Bits(-1.0f)},
      {"&H-FFFFFFFF", 11, kOk, Bits(1.0f)},
      {"&H-FFFF", 7, kOk, Bits(-65535.0f)},
      {"&H 1", 2, kOk, 0},
      {"&8", 1, kOk, 0},
      {"&-17", 4, kOk, Bits(-15.0f)},
      {"..5", 2, kOk, 0},
      {"..E5", 4, kOk, 0},
      {"0..", 2, kOk, 0},
      {"1 E 2 ,", 5, kOk, Bits(100.0f)},
      {"1E99999999999999999999", 22, kOverflow, 0},
      {"1E-99999999999999999999", 23, kOk, 0},
      // Worked out with exact fractions: the largest single and the midpoint M = 2^128 - 2^103
      // above it; a double within half a double unit of M rounds to M, and M to 2^128.
      {"3.40282356e38", 13, kOk, 0x7F7FFFFFU},
      {"3.4028235677973362e38", 21, kOk, 0x7F7FFFFFU},
      {"3.4028236e38", 12, kOverflow, 0},
      {"340282356779733661637539395458142568447", 39, kOverflow, 0},
      // 16777217 is halfway between 16777216 and 16777218; the double unit there is 2^-28.
      {"16777217", 8, kOk, 0x4B800000U},
      {"16777219", 8, kOk, 0x4B800002U},
      {"16777217.000000001", 18, kOk, 0x4B800000U},
      {"16777217.000000002", 18, kOk, 0x4B800001U},
      {"16777217.00000000001", 20, kOk, 0x4B800000U},
      // Half the smallest subnormal is 2^-150 = 7.00649232162408535...e-46.
      {"7.0064923216240854e-46", 22, kOk, 0},
      {"7.0064923216240862e-46", 22, kOk, 0x00000001U},
      // K = 6090099457523712 * 10^9 is halfway between two doubles, one of them a midpoint of
      // two singles. K + 1 lies above K, but its 19th digit is cut off, so K ties twice.
      {"6090099457523712000000000", 25, kOk, 0x68A1341EU},
      {"6090099457523712000000001", 25, kOk, 0x68A1341EU},
      {"6090099457523712000000001E0", 27, kOk, 0x68A1341EU},
      {"6090099457523712100000000", 25, kOk, 0x68A1341FU},
  };
  for (const ParseRow& row : rows) {
    ReferenceParse result = ReferenceParseNumber(row.typed, 0);
    EXPECT_EQ(result.used, row.used) << row.typed;
    EXPECT_EQ(result.status, row.status) << row.typed;
    // Compared as bits, because a comparison of floats takes -0 and 0 as equal: "-0" has to give
    // the positive zero.
    if (row.status == ParseStatus::Ok) {
      EXPECT_EQ(Bits(result.value), row.bits) << row.typed;
    }
  }
}

TEST(ReferenceParse, StartsAtTheGivenIndex) {
  // Index 3 is the minus sign, and used counts from there: "-2.5E1" has six characters.
  ReferenceParse result = ReferenceParseNumber("1, -2.5E1", 3);
  EXPECT_EQ(result.used, 6u);
  EXPECT_EQ(Bits(result.value), Bits(-25.0f));
}

TEST(ReferenceParse, RadixDigitsBeyondThirtyTwoBitsStopTheReading) {
  ReferenceParse result = ReferenceParseNumber("&H123456789", 0);
  EXPECT_EQ(result.used, 10u);  // & H and the eight digits that fit
  EXPECT_FALSE(result.value_settled);
  // Octal 40000000000 is 2^32, so its eleventh digit no longer fits and 2 + 10 characters are
  // used. 37777777777 is 2^32 - 1, the largest value that fits.
  EXPECT_EQ(ReferenceParseNumber("&O40000000000", 0).used, 12u);
  EXPECT_TRUE(ReferenceParseNumber("&O37777777777", 0).value_settled);
  // Leading zeros do not count towards the 32 bits, however many digits are typed.
  EXPECT_TRUE(ReferenceParseNumber("&H0000000000FF", 0).value_settled);
}

TEST(ReferenceSolver, WorkedExample) {
  // The index of a value is also the number of the case that solves for it, so ReferenceSolve(v,
  // 9) works out the last one from the eight before it. Slot 0 only shifts the numbering.
  StationParameters v{0, 500, 1, 22, 252, 22, 0.5f, 0.8f, 50, -1};
  ReferenceSolution s = ReferenceSolve(v, 9);
  // By hand: P = 10 log10 500 = 26.9897; F = 10^0.08 = 1.202264, Tr = 58.6566;
  // L = 10^0.05 = 1.122018, Ts = 35.3853 + 60 + 65.8137 = 161.199;
  // N = 10 log10(1.38e-23 * 161.199 * 50) = -189.5377; SNR = 7.5277.
  EXPECT_NEAR(s.transmit_power_dbw, 26.9897, 1e-4);
  // Tr is 290 * (F - 1) = 290 * 0.202264, with F taken from v[7] = 0.8 decibels.
  EXPECT_NEAR(s.receiver_noise_temperature, 58.6566, 1e-3);
  // Of the three terms, 35.3853 is 290 * (L - 1) and 65.8137 is Tr * L, with L taken from v[6] =
  // 0.5 decibels.
  EXPECT_NEAR(s.system_noise_temperature, 161.199, 1e-3);
  EXPECT_NEAR(s.noise_power_dbw, -189.5377, 1e-3);
  // The decibel values add up: 26.9897 - 1 + 22 - 252 + 22 + 189.5377 is about 7.527.
  EXPECT_NEAR(s.solved, 7.5277, 1e-3);

  // Solving back from the complete station: 2 to 5 exactly, the power as the
  // single just above 500, the other three slightly above the entered values.
  v[9] = s.solved;
  // Values 2 to 5 are plain terms of that decibel sum, so solving back for them only adds and
  // subtracts; the others also go through a logarithm or a power, where the rounding of v[9] to a
  // single shows.
  for (int c : {2, 3, 4, 5}) EXPECT_EQ(ReferenceSolve(v, c).solved, v[static_cast<std::size_t>(c)]);
  // The next single above 500 is 2^-15 higher.
  EXPECT_EQ(ReferenceSolve(v, 1).solved, std::nextafter(500.0f, 1000.0f));
  for (int c : {6, 7, 8}) {
    float entered = v[static_cast<std::size_t>(c)];
    float solved = ReferenceSolve(v, c).solved;
    // Strictly greater: a result equal to the entered value fails too. The limit below is
    // relative, so for the 50 in v[8] it allows 0.001.
    EXPECT_GT(solved, entered) << c;
    EXPECT_LT((solved - entered) / entered, 2e-5) << c;
  }
}

TEST(ReferenceSolver, SolvesBackWithinTheRoundingBound) {
  // A few fixed stations across the ranges a station has; the property test covers many more.
  const StationParameters stations[] = {
      {0, 500, 1, 22, 252, 22, 0.5f, 0.8f, 50, 0},
      {0, 1, 0, 0, 240, 40, 0, 0.1f, 1, 0},
      {0, 10000, 5, 40, 260, 40, 5, 5, 10000, 0},
      {0, 1500, 0.25f, 30.5f, 251.5f, 35, 0.05f, 0.3f, 2500, 0},
  };
  // Each station is copied, so its slot 9 can be filled in while the table stays const.
  for (StationParameters v : stations) {
    ReferenceSolution forward = ReferenceSolve(v, 9);
    v[9] = forward.solved;
    // Case 9 is included: solving forward again from the completed station must also stay within
    // its bound.
    for (int c = 1; c <= 9; ++c) {
      ReferenceSolution back = ReferenceSolve(v, c);
      // The difference is taken in long double so that the subtraction itself is not rounded to a
      // single.
      long double error =
          std::fabs(static_cast<long double>(back.solved) - v[static_cast<std::size_t>(c)]);
      EXPECT_LE(error, SolveBackBound(v, c, forward, back)) << "case " << c << " from " << v[1];
    }
  }
}

TEST(BigUnsigned, DivisionAndDecimalDigits) {
  BigUnsigned ten_to_30 = BigUnsigned::Power(10, 30);
  // The long run of zeros shows that ToDecimal keeps the zeros inside its nine-digit groups and
  // drops only the leading ones.
  EXPECT_EQ(ten_to_30.ToDecimal(), "1" + std::string(30, '0'));
  BigUnsigned quotient;
  BigUnsigned remainder;
  BigUnsigned numerator = ten_to_30;
  // The 7 makes the remainder non-zero: 10^30 + 7 is 10^18 * 10^12 + 7.
  numerator.AddSmall(7);
  BigUnsigned::DivideWithRemainder(numerator, BigUnsigned::Power(10, 12), quotient, remainder);
  EXPECT_EQ(quotient.ToDecimal(), "1" + std::string(18, '0'));
  EXPECT_EQ(remainder.ToDecimal(), "7");
  BigUnsigned two_to_100(1);
  // 100 is three whole limbs and 4 bits, so both parts of ShiftLeft are used. The single set bit
  // has index 100, hence a length of 101.
  two_to_100.ShiftLeft(100);
  EXPECT_EQ(two_to_100.ToDecimal(), "1267650600228229401496703205376");
  EXPECT_EQ(two_to_100.BitLength(), 101u);
}

}  // namespace
}  // namespace emecalc::checks

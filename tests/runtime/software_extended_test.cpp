/*
 * Checks a software floating-point type with a 64-bit significand: the rounding of its arithmetic,
 * the last-bit accuracy of its logarithm and exponentials, its comparisons and its conversion from
 * and to single. Tables of rows pair a computation with its expected value, and two parameterized
 * tests run them, one demanding identical bits, the other also accepting a neighbouring value.
 * Operands are mostly built from raw significand and exponent, so no decimal conversion blurs
 * them. Where long double has the same format, fixed-seed random operands go through both the type
 * and the hardware, and the hardware's results are converted back for the same bitwise comparison.
 */
#include "runtime/software_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

// The software extended type at the edges of its format, against values worked out by hand
// (ties, subnormals, the largest values) and, for ln, exp and 10^x, against the exact values
// rounded to 64 bits by a 6000-digit decimal calculation. Where long double is the x87 format
// it is also held against the hardware on millions of operands.

namespace emecalc {
namespace {

using Kind = SoftwareExtended::Kind;

// The division rows fix both limits: 1 / X(kAllOnes, kMax) is expected to be X(kOne >> 2, kMin),
// which is 2^(kMin - 2) and is named 2^-16384, so kMin is -16382 and kMax is 16383. Subnormals
// keep the exponent kMin and have bit 63 clear.
constexpr int kMin = SoftwareExtended::kMinExponent;
constexpr int kMax = SoftwareExtended::kMaxExponent;
// Bit 63 is the leading one of a normal significand: X(kOne, 0) is 1, X(kOne | 1, 0) is the next
// value above it, and X(kOne | (kOne >> 1), 0) is 1.5.
constexpr std::uint64_t kOne = std::uint64_t{1} << 63;
// The largest significand: X(kAllOnes, 0) is 2 - 2^-63, and adding 1 to the integer would wrap it
// to zero.
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// significand * 2^(exponent - 63), exact.
SoftwareExtended X(std::uint64_t significand, int exponent) {
  return SoftwareExtended::FromParts(false, significand, exponent);
}
SoftwareExtended Negated(std::uint64_t significand, int exponent) {
  return SoftwareExtended::FromParts(true, significand, exponent);
}

// Shows the raw parts rather than a decimal number, so two values one unit apart still look
// different in a failure message.
std::string Text(SoftwareExtended x) {
  char text[80];
  switch (x.Category()) {
    case Kind::Zero:
      return x.Negative() ? "-0" : "+0";
    case Kind::Infinity:
      return x.Negative() ? "-inf" : "+inf";
    case Kind::NotANumber:
      return "NaN";
    case Kind::Finite:
      break;
  }
  // With a sign, 16 digits and an exponent such as -16382 this takes 37 characters, well within
  // the buffer.
  std::snprintf(text, sizeof text, "%s0x%016llx * 2^(%d - 63)", x.Negative() ? "-" : "",
                static_cast<unsigned long long>(x.Significand()), x.Exponent());
  return text;
}

// The same value bit for bit: kind, sign, significand and exponent.
bool Identical(SoftwareExtended a, SoftwareExtended b) {
  // The sign is compared before the kind is looked at, so +0 and -0 differ, and a NaN passes only
  // if its sign matches that of the expected NaN.
  if (a.Category() != b.Category() || a.Negative() != b.Negative()) return false;
  if (a.Category() != Kind::Finite) return true;
  return a.Significand() == b.Significand() && a.Exponent() == b.Exponent();
}

// Operands and expectation are captureless lambdas held as function pointers, so the arithmetic
// runs inside the test that reports on it and not while the table is being built.
struct ArithmeticRow {
  const char* what;
  SoftwareExtended (*compute)();
  SoftwareExtended (*expected)();
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// the raw bytes of its pointers.
void PrintTo(const ArithmeticRow& row, std::ostream* os) { *os << row.what; }

class CorrectlyRoundedTest : public testing::TestWithParam<ArithmeticRow> {};

// Uses Identical rather than ==, because == takes +0 and -0 as equal and never matches NaN with
// NaN, and either would spoil rows below.
TEST_P(CorrectlyRoundedTest, GivesTheNearestValueTiesToEven) {
  const SoftwareExtended result = GetParam().compute();
  const SoftwareExtended expected = GetParam().expected();
  EXPECT_TRUE(Identical(result, expected))
      << GetParam().what << ": " << Text(result) << ", expected " << Text(expected);
}

// The last place of 1 is 2^-63, so adding 2^-64 is exactly half a unit and the even significand
// kOne stays. Just below 1 the spacing halves to 2^-64, which is why subtracting needs 2^-65 for a
// tie. The largest subnormal plus one unit carries into bit 63 with the exponent still kMin, so
// that step must not raise the exponent.
INSTANTIATE_TEST_SUITE_P(
    Addition, CorrectlyRoundedTest,
    testing::Values(
        ArithmeticRow{"1 + 2^-64 is a tie, to the even 1", [] { return X(kOne, 0) + X(kOne, -64); },
                      [] { return X(kOne, 0); }},
        ArithmeticRow{"(1 + 2^-63) + 2^-64 is a tie, to the even 1 + 2^-62",
                      [] { return X(kOne | 1, 0) + X(kOne, -64); }, [] { return X(kOne | 2, 0); }},
        ArithmeticRow{"1 + (2^-64 + 2^-127) is above the tie",
                      [] { return X(kOne, 0) + X(kOne | 1, -64); }, [] { return X(kOne | 1, 0); }},
        ArithmeticRow{"1 + 2^-200 stays 1", [] { return X(kOne, 0) + X(kOne, -200); },
                      [] { return X(kOne, 0); }},
        ArithmeticRow{"1 - 2^-65 is a tie below 1, to the even 1",
                      [] { return X(kOne, 0) - X(kOne, -65); }, [] { return X(kOne, 0); }},
        ArithmeticRow{"1 - 2^-64 is exact", [] { return X(kOne, 0) - X(kOne, -64); },
                      [] { return X(kAllOnes, -1); }},
        ArithmeticRow{"1 - (2^-64 + 2^-200) rounds to 1 - 2^-64",
                      [] { return X(kOne, 0) - (X(kOne, -64) + X(kOne, -200)); },
                      [] { return X(kAllOnes, -1); }},
        ArithmeticRow{"(1 + 2^-63) - 1 cancels exactly to 2^-63",
                      [] { return X(kOne | 1, 0) - X(kOne, 0); }, [] { return X(kOne, -63); }},
        ArithmeticRow{"x - x is +0", [] { return X(kOne | 5, 7) - X(kOne | 5, 7); },
                      [] { return SoftwareExtended(); }},
        ArithmeticRow{"-0 + -0 is -0", [] { return -SoftwareExtended() + -SoftwareExtended(); },
                      [] { return -SoftwareExtended(); }},
        ArithmeticRow{"two subnormals add exactly", [] { return X(3, kMin) + X(5, kMin); },
                      [] { return X(8, kMin); }},
        ArithmeticRow{"the largest subnormal plus its last place is the smallest normal",
                      [] { return X(kAllOnes >> 1, kMin) + X(1, kMin); },
                      [] { return X(kOne, kMin); }},
        ArithmeticRow{"the largest value plus half its last place overflows (tie to even)",
                      [] { return X(kAllOnes, kMax) + X(kOne, kMax - 64); },
                      [] { return SoftwareExtended::Infinity(false); }},
        ArithmeticRow{"the largest value plus a quarter of its last place stays",
                      [] { return X(kAllOnes, kMax) + X(kOne, kMax - 65); },
                      [] { return X(kAllOnes, kMax); }},
        ArithmeticRow{"-largest - half its last place is -infinity",
                      [] { return Negated(kAllOnes, kMax) - X(kOne, kMax - 64); },
                      [] { return SoftwareExtended::Infinity(true); }},
        ArithmeticRow{
            "inf - inf is NaN",
            [] { return SoftwareExtended::Infinity(false) - SoftwareExtended::Infinity(false); },
            [] { return SoftwareExtended::NotANumber(); }}));

// The full product has up to 128 bits: (2^64 - 1)^2 is 2^128 - 2^65 + 1, whose upper half is 2^64
// - 2 and whose lower half is 1, far below a tie, hence kAllOnes - 1. Below the normal range the
// rounding place is fixed at 2^(kMin - 63): 1 unit * 1.5 lies midway between 1 and 2 and goes to
// the even 2, while 1 unit * 0.5 goes to 0.
INSTANTIATE_TEST_SUITE_P(
    Multiplication, CorrectlyRoundedTest,
    testing::Values(
        ArithmeticRow{"(2 - 2^-63)^2 keeps the upper 64 bits of 2^128 - 2^65 + 1",
                      [] { return X(kAllOnes, 0) * X(kAllOnes, 0); },
                      [] { return X(kAllOnes - 1, 1); }},
        ArithmeticRow{"(1 + 2^-63) * 1.5 is a tie, to the even 1.5 + 2^-62",
                      [] { return X(kOne | 1, 0) * X(kOne | (kOne >> 1), 0); },
                      [] { return X((kOne | (kOne >> 1)) + 2, 0); }},
        ArithmeticRow{"(1 + 2^-63)^2 rounds down to 1 + 2^-62",
                      [] { return X(kOne | 1, 0) * X(kOne | 1, 0); },
                      [] { return X(kOne | 2, 0); }},
        ArithmeticRow{"the smallest normal times 1/2 is subnormal",
                      [] { return X(kOne, kMin) * X(kOne, -1); },
                      [] { return X(kOne >> 1, kMin); }},
        ArithmeticRow{"half the smallest subnormal is a tie, to the even 0",
                      [] { return X(1, kMin) * X(kOne, -1); }, [] { return SoftwareExtended(); }},
        ArithmeticRow{"3/4 of the smallest subnormal rounds up to it",
                      [] { return X(1, kMin) * X(kOne | (kOne >> 1), -1); },
                      [] { return X(1, kMin); }},
        ArithmeticRow{"3/2 of the smallest subnormal is a tie, to the even 2",
                      [] { return X(1, kMin) * X(kOne | (kOne >> 1), 0); },
                      [] { return X(2, kMin); }},
        ArithmeticRow{"a subnormal product rounds at its own last place",
                      [] { return X(kOne | 3, kMin - 1) * X(kOne, -3); },
                      [] { return X((kOne | 3) >> 4, kMin); }},
        ArithmeticRow{"the largest value times 2 overflows",
                      [] { return X(kAllOnes, kMax) * X(kOne, 1); },
                      [] { return SoftwareExtended::Infinity(false); }},
        ArithmeticRow{"-tiny * tiny underflows to -0",
                      [] { return Negated(kOne, -9000) * X(kOne, -9000); },
                      [] { return -SoftwareExtended(); }},
        ArithmeticRow{"0 * inf is NaN",
                      [] { return SoftwareExtended() * SoftwareExtended::Infinity(true); },
                      [] { return SoftwareExtended::NotANumber(); }}));

// A quotient that never ends must be rounded from its remainder: the significand of 1 / 3 is
// 0xaaaaaaaaaaaaaaaa and two thirds of a unit, so it goes up to ...ab, and that of 1 / 10 is
// 0xcccccccccccccccc and four fifths, up to ...cd. Two subnormals can give a normal result, as 6
// units / 4 units is 1.5.
INSTANTIATE_TEST_SUITE_P(
    Division, CorrectlyRoundedTest,
    testing::Values(
        ArithmeticRow{"1 / 3 rounds up", [] { return X(kOne, 0) / X(kOne | (kOne >> 1), 1); },
                      [] { return X(0xaaaaaaaaaaaaaaab, -2); }},
        ArithmeticRow{"2 / 3 rounds up", [] { return X(kOne, 1) / X(kOne | (kOne >> 1), 1); },
                      [] { return X(0xaaaaaaaaaaaaaaab, -1); }},
        ArithmeticRow{"1 / 10 rounds up", [] { return X(kOne, 0) / X(0xa000000000000000, 3); },
                      [] { return X(0xcccccccccccccccd, -4); }},
        ArithmeticRow{"(2^64 - 1) / (2^64 - 1) is exactly 1",
                      [] { return X(kAllOnes, 5) / X(kAllOnes, 5); }, [] { return X(kOne, 0); }},
        ArithmeticRow{"the smallest normal / 4 is subnormal",
                      [] { return X(kOne, kMin) / X(kOne, 2); }, [] { return X(kOne >> 2, kMin); }},
        ArithmeticRow{"1 / the largest value is subnormal and rounds to 2^-16384",
                      [] { return X(kOne, 0) / X(kAllOnes, kMax); },
                      [] { return X(kOne >> 2, kMin); }},
        ArithmeticRow{"a subnormal divided by a subnormal", [] { return X(6, kMin) / X(4, kMin); },
                      [] { return X(kOne | (kOne >> 1), 0); }},
        ArithmeticRow{"the largest value / (1/2) overflows",
                      [] { return X(kAllOnes, kMax) / X(kOne, -1); },
                      [] { return SoftwareExtended::Infinity(false); }},
        ArithmeticRow{"-1 / +0 is -infinity", [] { return Negated(kOne, 0) / SoftwareExtended(); },
                      [] { return SoftwareExtended::Infinity(true); }},
        ArithmeticRow{"0 / 0 is NaN", [] { return SoftwareExtended() / SoftwareExtended(); },
                      [] { return SoftwareExtended::NotANumber(); }}));

// ln, exp and 10^x: the exact value rounded to 64 bits (worked out to 6000 decimal digits),
// of which the result may differ by one unit of the 64th bit at most.
struct FunctionRow {
  const char* what;
  SoftwareExtended (*compute)();
  SoftwareExtended (*nearest)();
};

void PrintTo(const FunctionRow& row, std::ostream* os) { *os << row.what; }

// The next value of the format after x in the direction of its magnitude's growth, or back.
SoftwareExtended Neighbour(SoftwareExtended x, int direction) {
  // Zeros, infinities and NaN have no neighbour here, so where one of them is expected the
  // tolerance vanishes: ln 1 must be exactly +0 and e^11357 exactly infinity.
  if (x.Category() != Kind::Finite) return x;
  if (direction > 0) {
    // The significand would wrap to 0, so the step goes to the next power of two: after 2 - 2^-63
    // comes 2, which is kOne with the exponent one higher.
    if (x.Significand() == kAllOnes)
      return SoftwareExtended::FromParts(x.Negative(), kOne, x.Exponent() + 1);
    return SoftwareExtended::FromParts(x.Negative(), x.Significand() + 1, x.Exponent());
  }
  // Below a power of two the spacing halves: the value before 1 is kAllOnes at exponent -1, that
  // is 1 - 2^-64. At kMin there is no lower exponent, so the plain decrement in the last line
  // leads into the subnormals.
  if (x.Significand() == kOne && x.Exponent() > kMin) {
    return SoftwareExtended::FromParts(x.Negative(), kAllOnes, x.Exponent() - 1);
  }
  return SoftwareExtended::FromParts(x.Negative(), x.Significand() - 1, x.Exponent());
}

class WithinOneUnitTest : public testing::TestWithParam<FunctionRow> {};

TEST_P(WithinOneUnitTest, IsWithinOneUnitOfTheExactValue) {
  const SoftwareExtended result = GetParam().compute();
  const SoftwareExtended nearest = GetParam().nearest();
  // The neighbours are taken from the expected value and not from the result, so a wrong infinity
  // or zero cannot widen the tolerance.
  EXPECT_TRUE(Identical(result, nearest) || Identical(result, Neighbour(nearest, 1)) ||
              Identical(result, Neighbour(nearest, -1)))
      << GetParam().what << ": " << Text(result) << ", exact value rounded " << Text(nearest);
}

// The range rows sit on either side of the limits. The largest value is just under 2^16384, whose
// logarithm is about 11356.52, so e^11356.5 is finite and e^11357 is not. Half the smallest
// subnormal is 2^-16446, about e^-11399.5, so e^-11400 vanishes. Near 1 the series gives the
// expected bits: ln(1 + 2^-63) is 2^-63 - 2^-127 to this precision, which is kAllOnes at exponent
// -64.
INSTANTIATE_TEST_SUITE_P(
    Functions, WithinOneUnitTest,
    testing::Values(
        FunctionRow{"ln 1 is +0", [] { return NaturalLog(1.0f); },
                    [] { return SoftwareExtended(); }},
        FunctionRow{"ln 2", [] { return NaturalLog(2.0f); },
                    [] { return X(0xb17217f7d1cf79ac, -1); }},
        FunctionRow{"ln 10", [] { return NaturalLog(10.0f); },
                    [] { return X(0x935d8dddaaa8ac17, 1); }},
        FunctionRow{"ln(1 + 2^-63) keeps its precision near 0",
                    [] { return NaturalLog(X(kOne | 1, 0)); }, [] { return X(kAllOnes, -64); }},
        FunctionRow{"ln(1 - 2^-64) keeps its precision near 0",
                    [] { return NaturalLog(X(kAllOnes, -1)); }, [] { return Negated(kOne, -64); }},
        FunctionRow{"ln of the largest value", [] { return NaturalLog(X(kAllOnes, kMax)); },
                    [] { return X(0xb17217f7d1cf79ac, 13); }},
        FunctionRow{"ln of the smallest subnormal", [] { return NaturalLog(X(1, kMin)); },
                    [] { return Negated(0xb21b38b6aa03736c, 13); }},
        FunctionRow{"e^0 is 1", [] { return Exponential(SoftwareExtended()); },
                    [] { return X(kOne, 0); }},
        FunctionRow{"e^1", [] { return Exponential(1.0f); },
                    [] { return X(0xadf85458a2bb4a9b, 1); }},
        FunctionRow{"e^-1", [] { return Exponential(-1.0f); },
                    [] { return X(0xbc5ab1b16779be35, -2); }},
        FunctionRow{"e^(2^-40)", [] { return Exponential(X(kOne, -40)); },
                    [] { return X(0x8000000000800000, 0); }},
        FunctionRow{"e^11356.5 is just inside the range", [] { return Exponential(11356.5f); },
                    [] { return X(0xfa13dba329dd768d, kMax); }},
        FunctionRow{"e^11357 is beyond the range", [] { return Exponential(11357.0f); },
                    [] { return SoftwareExtended::Infinity(false); }},
        FunctionRow{"e^-11355.5 is subnormal", [] { return Exponential(-11355.5f); },
                    [] { return X(0x590b8716326fa3c1, kMin); }},
        FunctionRow{"e^-11400 is below half the smallest subnormal",
                    [] { return Exponential(-11400.0f); }, [] { return SoftwareExtended(); }},
        FunctionRow{"10^2 is exactly 100", [] { return TenToThe(2.0f); },
                    [] { return X(0xc800000000000000, 6); }},
        FunctionRow{"10^-1", [] { return TenToThe(-1.0f); },
                    [] { return X(0xcccccccccccccccd, -4); }},
        FunctionRow{"10^x, x the 64-bit value nearest 0.1",
                    [] { return TenToThe(X(0xcccccccccccccccd, -4)); },
                    [] { return X(0xa12477c7e1301d6f, 0); }},
        FunctionRow{"10^4932 is just inside the range", [] { return TenToThe(4932.0f); },
                    [] { return X(0xd72cb2a95c7ef6cd, kMax); }},
        FunctionRow{"10^4933 is beyond the range", [] { return TenToThe(4933.0f); },
                    [] { return SoftwareExtended::Infinity(false); }},
        FunctionRow{"10^-4940 is subnormal", [] { return TenToThe(-4940.0f); },
                    [] { return X(0x663278e62, kMin); }},
        FunctionRow{"10^-4950 is three times the smallest subnormal",
                    [] { return TenToThe(-4950.0f); }, [] { return X(3, kMin); }}));

// A normal single keeps the upper 24 of the 64 bits, so kOne >> 23 is its last place and kOne >>
// 24 is the half unit that makes a tie.
TEST(SoftwareExtendedTest, RoundsToSingleToNearestTiesToEven) {
  // 1 + 2^-24 is a tie between 1 and 1 + 2^-23: to the even 1; a bit more goes up.
  EXPECT_EQ(ToSingle(X(kOne | (kOne >> 24), 0)), 1.0f);
  // Only the lowest of the 40 dropped bits breaks the tie, so a conversion that looks at just the
  // first few of them fails here.
  EXPECT_EQ(ToSingle(X(kOne | (kOne >> 24) | 1, 0)), 1.0f + 0x1p-23f);
  // (1 + 2^-23) + 2^-24 is a tie: to the even 1 + 2^-22.
  EXPECT_EQ(ToSingle(X(kOne | (kOne >> 23) | (kOne >> 24), 0)), 1.0f + 0x1p-22f);
  // Subnormal singles round at their own last place, 2^-149.
  EXPECT_EQ(ToSingle(X(kOne, -150)), 0.0f);                            // a tie, to the even 0
  // The excess over the tie is 2^-213, far below anything a single can hold, yet it must still
  // turn the result from 0 into one unit.
  EXPECT_EQ(ToSingle(X(kOne | 1, -150)), FLT_TRUE_MIN);                // just above the tie
  EXPECT_EQ(ToSingle(X(kOne | (kOne >> 1), -149)), 2 * FLT_TRUE_MIN);  // 1.5 units: to even 2
  EXPECT_EQ(ToSingle(X(kOne, -151)), 0.0f);
  // Checked with signbit because -0.0f == 0.0f would let a lost sign pass.
  EXPECT_TRUE(std::signbit(ToSingle(Negated(kOne, -151))));
  // The value is 2^-126 - 2^-190. On the subnormal spacing of 2^-149 it rounds up to 2^-126, so
  // the carry has to produce a normal single.
  EXPECT_EQ(ToSingle(X(kAllOnes, -127)), FLT_MIN);  // rounds up into the normal range
  // Exactly 24 one bits at the highest exponent: nothing is dropped, so the largest single must
  // not overflow.
  EXPECT_EQ(ToSingle(X(0xffffff0000000000, 127)), FLT_MAX);
  EXPECT_EQ(ToSingle(X(0xffffff8000000000, 127)), HUGE_VALF);  // half a unit above: to even 2^128
  EXPECT_EQ(ToSingle(SoftwareExtended::Infinity(true)), -HUGE_VALF);
  EXPECT_TRUE(std::isnan(ToSingle(SoftwareExtended::NotANumber())));
}

TEST(SoftwareExtendedTest, WidensSinglesExactly) {
  const float values[] = {1.0f, -0.1f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 3 * FLT_TRUE_MIN, 1.38e-23f};
  for (const float value : values) {
    // A round trip alone could hide two errors that cancel, so the checks after the loop look at
    // the widened value itself.
    EXPECT_EQ(ToSingle(SoftwareExtended(value)), value) << value;
  }
  // The smallest subnormal single is a normal number in the wider range, so widening must shift
  // its single bit up to bit 63 and lower the exponent to -149.
  EXPECT_TRUE(Identical(SoftwareExtended(FLT_TRUE_MIN), X(kOne, -149)));
  EXPECT_TRUE(Identical(SoftwareExtended(-0.0f), -SoftwareExtended()));
  EXPECT_TRUE(IsInfinite(SoftwareExtended(-HUGE_VALF)));
  EXPECT_TRUE(IsNan(SoftwareExtended(std::nanf(""))));
}

TEST(SoftwareExtendedTest, ComparesAsIeee) {
  EXPECT_TRUE(SoftwareExtended() == -SoftwareExtended());
  EXPECT_TRUE(X(kOne, 0) < X(kOne | 1, 0));
  // Among negative values the larger magnitude is the smaller number, so the order of the
  // significands has to be reversed.
  EXPECT_TRUE(Negated(kOne | 1, 0) < Negated(kOne, 0));
  EXPECT_TRUE(X(1, kMin) > SoftwareExtended());
  // Even the smallest negative value lies below -0, although -0 equals +0.
  EXPECT_TRUE(Negated(1, kMin) < -SoftwareExtended());
  EXPECT_TRUE(X(kAllOnes, kMax) < SoftwareExtended::Infinity(false));
  EXPECT_TRUE(SoftwareExtended::Infinity(true) < Negated(kAllOnes, kMax));
  EXPECT_FALSE(SoftwareExtended::NotANumber() == SoftwareExtended::NotANumber());
  EXPECT_FALSE(SoftwareExtended::NotANumber() < X(kOne, 0));
  // NaN is unordered, so >= must be false as well; defining it as the negation of < would make
  // this true.
  EXPECT_FALSE(SoftwareExtended::NotANumber() >= X(kOne, 0));
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// The x87 unit itself as the reference, on random operands of every size.

long double ToHardware(SoftwareExtended x) {
  // Kept as a factor so that it also reaches zero and infinity: -1.0L * 0.0L is -0.0L.
  const long double sign = x.Negative() ? -1.0L : 1.0L;
  switch (x.Category()) {
    case Kind::Zero:
      return sign * 0.0L;
    case Kind::Infinity:
      return sign * HUGE_VALL;
    case Kind::NotANumber:
      return std::nanl("");
    case Kind::Finite:
      break;
  }
  // Exact in both steps: a 64-bit integer fits the 64-bit significand of long double, and a
  // subnormal, stored with exponent kMin, has its lowest bit at the format's own smallest place.
  return sign * std::ldexp(static_cast<long double>(x.Significand()), x.Exponent() - 63);
}

SoftwareExtended FromHardware(long double x) {
  // NaN, infinity and zero are taken out first, since frexp yields no usable exponent for the
  // first two and no leading one for zero.
  if (std::isnan(x)) return SoftwareExtended::NotANumber();
  if (std::isinf(x)) return SoftwareExtended::Infinity(std::signbit(x));
  if (x == 0) return std::signbit(x) ? -SoftwareExtended() : SoftwareExtended();
  int exponent = 0;
  // The fraction lies in [0.5, 1), so scaling by 2^64 gives an integer with bit 63 set, and the
  // exponent drops by one. For 1.0 the fraction is 0.5 and the exponent 1, which becomes kOne at
  // exponent 0.
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  return SoftwareExtended::FromParts(
      std::signbit(x), static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 1);
}

bool SameAsHardware(SoftwareExtended soft, long double hardware) {
  // The sign of a NaN is not compared, because the x87 unit's default NaN has its sign bit set.
  if (std::isnan(hardware)) return IsNan(soft);
  return Identical(soft, FromHardware(hardware));
}

class Operands {
 public:
  // The fixed seed repeats the same operands on every run. Each call advances the one engine, so
  // adding or reordering calls changes all operands that follow.
  explicit Operands(std::uint64_t seed) : engine_(seed) {}
  // A significand with many patterns of low bits, an exponent from the given range.
  SoftwareExtended Next(int lowest, int highest) {
    // Setting bit 63 keeps the significand normalized; subnormals arise only from exponents below
    // kMin.
    std::uint64_t significand = engine_() | kOne;
    const unsigned shape = static_cast<unsigned>(engine_() % 4);
    // The shift is 0 to 63, never the undefined 64, so bit 63 survives: a shift of 60 leaves just
    // the upper four bits. Long runs of zeros make exact results and ties frequent, which plain
    // random bits would almost never give.
    if (shape == 1) significand &= ~std::uint64_t{0} << (engine_() % 64);  // trailing zeros
    if (shape == 2) significand |= ~std::uint64_t{0} >> (engine_() % 64);  // trailing ones
    // Both ends are included, hence the + 1. The caller must pass highest >= lowest, since a range
    // one short would make the modulus zero.
    const int exponent =
        lowest + static_cast<int>(engine_() % static_cast<std::uint64_t>(highest - lowest + 1));
    return SoftwareExtended::FromParts((engine_() & 1) != 0, significand, exponent);
  }
  int Exponent(int lowest, int highest) {
    return lowest + static_cast<int>(engine_() % static_cast<std::uint64_t>(highest - lowest + 1));
  }

 private:
  std::mt19937_64 engine_;
};

// Each pair gives six comparisons in the arithmetic test, 2.4 million in all.
constexpr int kPairs = 400000;

TEST(SoftwareExtendedAgainstHardware, ArithmeticIsBitIdenticalToTheX87Unit) {
  Operands operands(20260101);
  int differences = 0;
  for (int i = 0; i < kPairs; ++i) {
    // Exponents near each other (rounding, cancellation), far apart, at both ends of the range.
    const int base = operands.Exponent(kMin - 70, kMax);
    const SoftwareExtended a = operands.Next(base, base);
    // Three times in four b lies from 70 binary places below a to 3 above, which covers
    // cancellation, partial overlap and operands too small to change the sum; the fourth time it
    // comes from the whole range, down to the smallest subnormal.
    const SoftwareExtended b =
        i % 4 == 0 ? operands.Next(kMin - 63, kMax) : operands.Next(base - 70, base + 3);
    const long double x = ToHardware(a);
    const long double y = ToHardware(b);
    const struct {
      const char* name;
      SoftwareExtended soft;
      long double hardware;
    } results[] = {
        {"+", a + b, x + y}, {"-", a - b, x - y}, {"*", a * b, x * y}, {"/", a / b, x / y}};
    for (const auto& result : results) {
      // The counter moves only on a mismatch, because && evaluates it last. All mismatches are
      // counted, but only the first ten are printed.
      if (!SameAsHardware(result.soft, result.hardware) && ++differences <= 10) {
        ADD_FAILURE() << Text(a) << " " << result.name << " " << Text(b) << " = "
                      << Text(result.soft) << ", the x87 unit gives "
                      << Text(FromHardware(result.hardware));
      }
    }
    // Products and quotients whose results land near the ends of the range.
    const SoftwareExtended c = operands.Next(-base - 70, -base + 70);
    if (!SameAsHardware(a * c, x * ToHardware(c)) && ++differences <= 10) {
      ADD_FAILURE() << Text(a) << " * " << Text(c) << " = " << Text(a * c);
    }
    // The exponent of c is within 70 of -base, so the quotient is near 2^(2 * base): a base of
    // 9000 gives about 2^18000 and overflows, one of -9000 vanishes, and those around 8190 land at
    // the limit.
    if (!SameAsHardware(a / c, x / ToHardware(c)) && ++differences <= 10) {
      ADD_FAILURE() << Text(a) << " / " << Text(c) << " = " << Text(a / c);
    }
  }
  EXPECT_EQ(differences, 0);
}

// Within one unit of the 64th bit of the hardware's own result (itself within one unit of the
// exact value); how many differ at all is printed.
TEST(SoftwareExtendedAgainstHardware, FunctionsAreWithinOneUnitOfTheX87Results) {
  Operands operands(20260102);
  int outside = 0;
  int differing = 0;
  // Sorts each result into identical, one unit away, or outside; only the last kind fails the
  // test.
  auto check = [&](const char* name, SoftwareExtended x, SoftwareExtended soft,
                   long double hardware) {
    if (SameAsHardware(soft, hardware)) return;
    ++differing;
    const SoftwareExtended expected = FromHardware(hardware);
    if (Identical(soft, Neighbour(expected, 1)) || Identical(soft, Neighbour(expected, -1))) return;
    if (++outside <= 10) {
      ADD_FAILURE() << name << "(" << Text(x) << ") = " << Text(soft) << ", the x87 unit gives "
                    << Text(expected);
    }
  };
  for (int i = 0; i < kPairs / 4; ++i) {
    // The logarithm needs a positive argument, so the random sign is removed.
    const SoftwareExtended wide = Magnitude(operands.Next(kMin - 63, kMax));
    check("ln", wide, NaturalLog(wide), std::log(ToHardware(wide)));
    // The added term is below 1 in magnitude, so the sum stays positive. Terms under 2^-65 leave
    // exactly 1, whose logarithm must be +0.
    const SoftwareExtended near_one = X(kOne, 0) + operands.Next(-80, -1);
    check("ln", near_one, NaturalLog(near_one), std::log(ToHardware(near_one)));
    // Arguments this large pass both limits, about 11356.5 and -11399.5, so overflow and underflow
    // are compared too; the smallest ones give a result that rounds to 1.
    const SoftwareExtended argument = operands.Next(-70, 13);  // |x| < 16384: every exp result
    check("exp", argument, Exponential(argument), std::exp(ToHardware(argument)));
    const SoftwareExtended power = operands.Next(-70, 12);  // |x| < 8192: every 10^x result
    check("10^", power, TenToThe(power), std::pow(10.0L, ToHardware(power)));
  }
  // Four checks in each of kPairs / 4 passes make kPairs results.
  std::printf("%d function results checked, %d differ from the x87 results by one unit\n", kPairs,
              differing);
  EXPECT_EQ(outside, 0);
}
#endif

}  // namespace
}  // namespace emecalc

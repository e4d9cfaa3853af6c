/*
 * Pins down which extended-precision computations raise an ArithmeticFailure, with which error and
 * operation number, and which finish quietly with which stored single. Two table-driven fixtures
 * run rows of small computations: rows of the first must raise a given error, rows of the second
 * must store an exact value. Both go through FailureOf, which turns the exception into a value
 * that a test can examine. The plain tests after them follow whole formulas, to show that
 * intermediates keep the extended range and a 64-bit significand and that a failure identifies the
 * operation that raised it.
 */
#include "runtime/checked_arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace emecalc {
namespace {

// Handed in as a ready operand, so that the operation under test is the first to meet an infinity.
// Computing one, say with PowerOfTen(4933), would already raise.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// FLT_MAX is 2^128 - 2^104, so its last place is 2^104 and half of it 2^103. The sum 2^128 - 2^103
// needs 25 significant bits: Extended holds it exactly and only the store has to round.
constexpr float kHalfUlpOfMax = 0x1p103f;  // half of FLT_MAX's last place

// The failure raised by `compute`, or nothing when it runs to its end.
template <class Compute>
std::optional<ArithmeticFailure> FailureOf(Compute compute) {
  // Only ArithmeticFailure is turned into a value. An exception of another type passes through and
  // GoogleTest reports it as a failure of the test.
  try {
    compute();
  } catch (const ArithmeticFailure& failure) {
    // The copy in the optional outlives the exception object, so callers can compare error and
    // operation after the handler has ended.
    return failure;
  }
  return std::nullopt;
}

// One computation that must fail. The text in `what` serves both as the printed parameter and as
// the message of a failed check, so it should state the operands.
struct FailureRow {
  const char* what;
  // A plain function pointer, so a row's lambda can't capture anything: its operands have to be
  // literals or constants of this namespace.
  void (*compute)();
  // The rows fix this mapping: a nonzero dividend over zero, infinity included, gives
  // DivisionByZero; Ln of zero or of a negative number gives IllegalFunctionCall; the remaining
  // cases, among them 0 / 0 and NaN operands, give Overflow.
  RunTimeError expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureRow. Without it a parameter is printed as raw bytes.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.what; }

class RaisesTest : public testing::TestWithParam<FailureRow> {};

// Runs once for each row of the suites instantiated below. It checks only the error; the operation
// number is left to the ArithmeticFailure tests.
TEST_P(RaisesTest, RaisesItsError) {
  const std::optional<ArithmeticFailure> failure = FailureOf(GetParam().compute);
  // Has to be an ASSERT: the next check dereferences the optional, which is undefined when nothing
  // was raised.
  ASSERT_TRUE(failure.has_value()) << GetParam().what << " raised nothing";
  EXPECT_EQ(failure->error, GetParam().expected) << GetParam().what;
}

// Division by zero, and 0 / 0.
INSTANTIATE_TEST_SUITE_P(
    Division, RaisesTest,
    testing::Values(
        FailureRow{"1 / 0", [] { (void)(Extended(1.0f) / 0); }, RunTimeError::DivisionByZero},
        FailureRow{"-1 / 0", [] { (void)(Extended(-1.0f) / 0); }, RunTimeError::DivisionByZero},
        FailureRow{"1 / -0", [] { (void)(Extended(1.0f) / -0.0f); }, RunTimeError::DivisionByZero},
        FailureRow{"smallest subnormal / 0", [] { (void)(Extended(FLT_TRUE_MIN) / 0); },
                   RunTimeError::DivisionByZero},
        FailureRow{"inf / 0", [] { (void)(Extended(kInf) / 0); }, RunTimeError::DivisionByZero},
        FailureRow{"0 / 0", [] { (void)(Extended(0.0f) / 0); }, RunTimeError::Overflow},
        FailureRow{"-0 / 0", [] { (void)(Extended(-0.0f) / 0); }, RunTimeError::Overflow},
        FailureRow{"0 / -0", [] { (void)(Extended(0.0f) / -0.0f); }, RunTimeError::Overflow}));

// The other invalid operations.
INSTANTIATE_TEST_SUITE_P(
    Invalid, RaisesTest,
    testing::Values(
        FailureRow{"inf - inf", [] { (void)(Extended(kInf) - kInf); }, RunTimeError::Overflow},
        FailureRow{"inf + -inf", [] { (void)(Extended(kInf) + -kInf); }, RunTimeError::Overflow},
        FailureRow{"0 * inf", [] { (void)(Extended(0.0f) * kInf); }, RunTimeError::Overflow},
        FailureRow{"-inf * -0", [] { (void)(Extended(-kInf) * -0.0f); }, RunTimeError::Overflow},
        FailureRow{"inf / inf", [] { (void)(Extended(kInf) / kInf); }, RunTimeError::Overflow},
        FailureRow{"NaN + 1", [] { (void)(Extended(kNaN) + 1); }, RunTimeError::Overflow},
        FailureRow{"1 / NaN", [] { (void)(Extended(1.0f) / kNaN); }, RunTimeError::Overflow}));

// Storing a value beyond single precision, and results beyond the extended range.
INSTANTIATE_TEST_SUITE_P(
    Range, RaisesTest,
    testing::Values(
        FailureRow{"store FLT_MAX + half its last place (a tie, rounds up to 2^128)",
                   [] { (void)StoreSingle(Extended(FLT_MAX) + kHalfUlpOfMax); },
                   RunTimeError::Overflow},
        FailureRow{"store -(FLT_MAX + half its last place)",
                   [] { (void)StoreSingle(Extended(-FLT_MAX) - kHalfUlpOfMax); },
                   RunTimeError::Overflow},
        FailureRow{"store 2 FLT_MAX", [] { (void)StoreSingle(Extended(FLT_MAX) * 2); },
                   RunTimeError::Overflow},
        FailureRow{"store inf", [] { (void)StoreSingle(kInf); }, RunTimeError::Overflow},
        FailureRow{"store -inf", [] { (void)StoreSingle(-kInf); }, RunTimeError::Overflow},
        FailureRow{"store NaN", [] { (void)StoreSingle(kNaN); }, RunTimeError::Overflow},
        FailureRow{"10^4000 * 10^4000", [] { (void)(PowerOfTen(4000) * PowerOfTen(4000)); },
                   RunTimeError::Overflow},
        FailureRow{"10^4932 + 10^4932", [] { (void)(PowerOfTen(4932) + PowerOfTen(4932)); },
                   RunTimeError::Overflow},
        FailureRow{"-10^4932 - 10^4932",
                   [] { (void)((Extended(0.0f) - PowerOfTen(4932)) - PowerOfTen(4932)); },
                   RunTimeError::Overflow},
        FailureRow{"10^4000 / 10^-4000", [] { (void)(PowerOfTen(4000) / PowerOfTen(-4000)); },
                   RunTimeError::Overflow}));

// The natural logarithm.
INSTANTIATE_TEST_SUITE_P(
    Logarithm, RaisesTest,
    testing::Values(FailureRow{"ln 0", [] { (void)Ln(0.0f); }, RunTimeError::IllegalFunctionCall},
                    FailureRow{"ln -0", [] { (void)Ln(-0.0f); }, RunTimeError::IllegalFunctionCall},
                    FailureRow{"ln -1", [] { (void)Ln(-1.0f); }, RunTimeError::IllegalFunctionCall},
                    FailureRow{"ln -smallest subnormal", [] { (void)Ln(-FLT_TRUE_MIN); },
                               RunTimeError::IllegalFunctionCall},
                    FailureRow{"ln -inf", [] { (void)Ln(-kInf); },
                               RunTimeError::IllegalFunctionCall},
                    FailureRow{"ln inf", [] { (void)Ln(kInf); }, RunTimeError::Overflow},
                    FailureRow{"ln NaN", [] { (void)Ln(kNaN); }, RunTimeError::Overflow}));

// The scaling step of the exponential and the power, and results beyond the
// extended range (raised where they are computed). y = x log2(e) reaches 32767.5 at x = 22712.7,
// y = x log2(10) at x = 9864.0004; e^x leaves the extended range at x = 11356.5, 10^x at 4932.08.
INSTANTIATE_TEST_SUITE_P(
    Scaling, RaisesTest,
    testing::Values(FailureRow{"exp 22713 (y = 32767.9)", [] { (void)Exp(22713.0f); },
                               RunTimeError::Overflow},
                    FailureRow{"exp 1e30", [] { (void)Exp(1e30f); }, RunTimeError::Overflow},
                    FailureRow{"exp inf", [] { (void)Exp(kInf); }, RunTimeError::Overflow},
                    FailureRow{"exp 11357 (beyond the extended range)", [] { (void)Exp(11357.0f); },
                               RunTimeError::Overflow},
                    FailureRow{"exp NaN", [] { (void)Exp(kNaN); }, RunTimeError::Overflow},
                    FailureRow{"10^9864.01 (y = 32767.53)", [] { (void)PowerOfTen(9864.01f); },
                               RunTimeError::Overflow},
                    FailureRow{"10^1e30", [] { (void)PowerOfTen(1e30f); }, RunTimeError::Overflow},
                    FailureRow{"10^inf", [] { (void)PowerOfTen(kInf); }, RunTimeError::Overflow},
                    FailureRow{"10^4933 (beyond the extended range)",
                               [] { (void)PowerOfTen(4933.0f); }, RunTimeError::Overflow},
                    FailureRow{"10^NaN", [] { (void)PowerOfTen(kNaN); }, RunTimeError::Overflow}));

// The counterpart of FailureRow for computations that must not raise. Here `compute` returns the
// stored single, which has to equal `expected` exactly, with no tolerance.
struct ValueRow {
  const char* what;
  float (*compute)();
  float expected;
};

void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.what; }

class StoresTest : public testing::TestWithParam<ValueRow> {};

TEST_P(StoresTest, StoresWithoutFailure) {
  // Assigned through the lambda's reference capture, and only if the computation returns. After a
  // failure it would still be 0, which is a valid expected value in many rows, so the failure has
  // to be ruled out first.
  float stored = 0;
  const std::optional<ArithmeticFailure> failure =
      FailureOf([&] { stored = GetParam().compute(); });
  // The streamed message is evaluated only when the assertion fails, that is when the optional
  // holds a failure, so dereferencing it there is valid.
  ASSERT_FALSE(failure.has_value())
      << GetParam().what << " raised " << static_cast<int>(failure->error);
  EXPECT_EQ(stored, GetParam().expected) << GetParam().what;
  // 0.0f == -0.0f holds, so the comparison above can't tell the zeros apart. The row for -FLT_MIN
  // * FLT_MIN needs this check to prove that the underflow kept its sign.
  EXPECT_EQ(std::signbit(stored), std::signbit(GetParam().expected)) << GetParam().what;
}

// The silent side: values that store, underflow and inexact results. The
// expected values are exact by hand (powers of two, FLT_MAX) or the single-precision numbers
// nearest the mathematical values.
INSTANTIATE_TEST_SUITE_P(
    Storing, StoresTest,
    testing::Values(ValueRow{"FLT_MAX", [] { return StoreSingle(FLT_MAX); }, FLT_MAX},
                    ValueRow{"FLT_MAX + a quarter of its last place rounds down to FLT_MAX",
                             [] { return StoreSingle(Extended(FLT_MAX) + 0x1p102f); }, FLT_MAX},
                    ValueRow{"1 / 3 rounds to nearest",
                             [] { return StoreSingle(Extended(1.0f) / 3); }, 0x1.555556p-2f},
                    ValueRow{"FLT_MIN / 4 stays subnormal",
                             [] { return StoreSingle(Extended(FLT_MIN) / 4); }, 0x1p-128f},
                    ValueRow{"FLT_MIN * FLT_MIN becomes 0",
                             [] { return StoreSingle(Extended(FLT_MIN) * FLT_MIN); }, 0.0f},
                    ValueRow{"-FLT_MIN * FLT_MIN becomes -0",
                             [] { return StoreSingle(Extended(-FLT_MIN) * FLT_MIN); }, -0.0f},
                    ValueRow{"smallest subnormal / 2 is a tie, to even: 0",
                             [] { return StoreSingle(Extended(FLT_TRUE_MIN) / 2); }, 0.0f}));

// Several rows mirror ones that raise in the Scaling suite: Exp(22713) overflows while Exp(-22713)
// gives 0, and likewise for 10^9864.01 and 10^-9864.01. An exponent too far below zero is thus an
// ordinary underflow, even at -inf.
INSTANTIATE_TEST_SUITE_P(
    Functions, StoresTest,
    testing::Values(
        ValueRow{"ln 1", [] { return StoreSingle(Ln(1.0f)); }, 0.0f},
        ValueRow{"ln 10", [] { return StoreSingle(Ln(10)); }, 0x1.26bb1cp+1f},
        ValueRow{"ln of the smallest subnormal", [] { return StoreSingle(Ln(FLT_TRUE_MIN)); },
                 -0x1.9d1da0p+6f},
        ValueRow{"exp 0", [] { return StoreSingle(Exp(0.0f)); }, 1.0f},
        ValueRow{"exp 1", [] { return StoreSingle(Exp(1.0f)); }, 0x1.5bf0a8p+1f},
        ValueRow{"exp -22713 (y = -32767.9) gives 0", [] { return StoreSingle(Exp(-22713.0f)); },
                 0.0f},
        ValueRow{"exp -inf gives 0", [] { return StoreSingle(Exp(-kInf)); }, 0.0f},
        ValueRow{"exp -12000 underflows to 0", [] { return StoreSingle(Exp(-12000.0f)); }, 0.0f},
        ValueRow{"10^0 is 1", [] { return StoreSingle(PowerOfTen(0.0f)); }, 1.0f},
        ValueRow{"10^-0 is 1", [] { return StoreSingle(PowerOfTen(-0.0f)); }, 1.0f},
        ValueRow{"10^2", [] { return StoreSingle(PowerOfTen(2)); }, 100.0f},
        ValueRow{"10^-9864.01 (y = -32767.53) gives 0",
                 [] { return StoreSingle(PowerOfTen(-9864.01f)); }, 0.0f},
        ValueRow{"10^-1e30 gives 0", [] { return StoreSingle(PowerOfTen(-1e30f)); }, 0.0f},
        ValueRow{"10^-inf gives 0", [] { return StoreSingle(PowerOfTen(-kInf)); }, 0.0f},
        ValueRow{"10^-5000 underflows to 0", [] { return StoreSingle(PowerOfTen(-5000)); }, 0.0f},
        ValueRow{"10^38 stores", [] { return StoreSingle(PowerOfTen(38)); }, 1e38f}));

// Intermediates keep the extended range: values far outside single precision are carried
// through a formula and only the stored result has to fit.
TEST(CheckedArithmetic, CarriesTheExtendedRangeWithinAFormula) {
  // 10^4000 is far above FLT_MAX (about 3.4 * 10^38), so rounding the intermediates to single
  // would raise. The powers may be inexact in their last extended bits; the final rounding to 24
  // bits absorbs that and gives exactly 5.
  EXPECT_EQ(StoreSingle((PowerOfTen(4000) * PowerOfTen(-4000)) * 5), 5.0f);
  // The extended range ends near 1.19 * 10^4932, so this operand is close to the top; adding it to
  // itself raises in the Range suite.
  EXPECT_EQ(StoreSingle(PowerOfTen(4932) / PowerOfTen(4932)), 1.0f);
  EXPECT_EQ(StoreSingle(PowerOfTen(-4000) * PowerOfTen(-4000)), 0.0f);  // underflow is silent
  // e^11356 is about 10^4931.85, just inside the extended range, whereas 11357 already raises in
  // the Scaling suite.
  EXPECT_EQ(StoreSingle(Exp(11356.0f) / Exp(11356.0f)), 1.0f);
}

// Intermediates keep a 64-bit significand: 1 + 2^-63 differs from 1 before it is stored.
TEST(CheckedArithmetic, CarriesA64BitSignificandWithinAFormula) {
  // The last place of 1 in a 64-bit significand is 2^-63, so the sum is exact and the subtraction
  // recovers the term. With the 53 bits of a double the sum would round to 1 and the result would
  // be 0.
  EXPECT_EQ(StoreSingle((Extended(1.0f) + 0x1p-63f) - 1), 0x1p-63f);
  EXPECT_EQ(StoreSingle((Extended(1.0f) + 0x1p-64f) - 1), 0.0f);  // a tie, to even
}

// The operation a failure names, as its number (the operations' numbers are fixed), or -1
// when nothing was raised.
int OperationOf(const std::optional<ArithmeticFailure>& failure) {
  // The tests expect numbers from 0 to 7, so -1 can't match one of them and a missing failure
  // shows up as a mismatch.
  return failure ? static_cast<int>(failure->operation) : -1;
}

// One formula with three operations that can fail: Ln, the division and the store.
float LogRatio(float x, float y) { return StoreSingle(Ln(x) / y); }

// LogRatio takes the logarithm, divides, then stores, and the first failing step ends it. Each
// pair of operands lets the earlier steps succeed: with x = 10 and y = 2^-149 the quotient is
// about 1.6 * 10^45, which Extended holds but a single can't.
TEST(ArithmeticFailure, NamesTheOperationThatFailed) {
  const auto at_ln = FailureOf([] { LogRatio(0, 1); });
  const auto at_division = FailureOf([] { LogRatio(10, 0); });
  const auto at_division_invalid = FailureOf([] { LogRatio(1, 0); });  // ln 1 = 0, so 0 / 0
  const auto at_store = FailureOf([] { LogRatio(10, FLT_TRUE_MIN); });
  // Checks all four together before they are dereferenced below.
  ASSERT_TRUE(at_ln && at_division && at_division_invalid && at_store);
  EXPECT_EQ(at_ln->error, RunTimeError::IllegalFunctionCall);
  EXPECT_EQ(at_division->error, RunTimeError::DivisionByZero);
  EXPECT_EQ(at_division_invalid->error, RunTimeError::Overflow);
  EXPECT_EQ(at_store->error, RunTimeError::Overflow);

  // Divide 3, Ln 4, StoreSingle 7: the numbers a report adds to its formula's address.
  EXPECT_EQ(OperationOf(at_ln), 4);
  EXPECT_EQ(OperationOf(at_division), 3);
  EXPECT_EQ(OperationOf(at_store), 7);
  // The same operation whatever its error and its operands.
  EXPECT_EQ(OperationOf(at_division_invalid), 3);
  // Ln of -3 rather than of 0: another operand that Ln rejects, with the same number 4.
  EXPECT_EQ(OperationOf(FailureOf([] { LogRatio(-3, 1); })), 4);
}

// a + b * c: both operators stand in one formula and are still told apart.
Extended SumOfProduct(Extended a, Extended b, Extended c) { return a + b * c; }

// The product is evaluated first, so it must succeed for the sum to be reached. In the second case
// -1 * inf is a valid -inf, and only adding it to inf fails.
TEST(ArithmeticFailure, TellsApartOperatorsWrittenTogether) {
  EXPECT_EQ(OperationOf(FailureOf([] { SumOfProduct(1.0f, 0.0f, kInf); })), 2);   // 0 * inf
  EXPECT_EQ(OperationOf(FailureOf([] { SumOfProduct(kInf, -1.0f, kInf); })), 0);  // inf + -inf
}

// The position in the array is the expected number, from 0 for addition to 7 for StoreSingle, so
// entries must stay in this order. Since reports use these numbers, renumbering the operations
// would change what a report shows.
TEST(ArithmeticFailure, NumbersEveryKindOfOperation) {
  const std::optional<ArithmeticFailure> failures[] = {
      FailureOf([] { (void)(Extended(kInf) + -kInf); }),
      FailureOf([] { (void)(Extended(kInf) - kInf); }),
      FailureOf([] { (void)(Extended(0.0f) * kInf); }),
      FailureOf([] { (void)(Extended(1.0f) / 0); }),
      FailureOf([] { (void)Ln(0.0f); }),
      FailureOf([] { (void)Exp(kInf); }),
      FailureOf([] { (void)PowerOfTen(kInf); }),
      FailureOf([] { (void)StoreSingle(kInf); }),
  };
  for (int number = 0; number < static_cast<int>(std::size(failures)); ++number)
    EXPECT_EQ(OperationOf(failures[number]), number);
}

}  // namespace
}  // namespace emecalc

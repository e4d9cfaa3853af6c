#pragma once

// Extended-precision arithmetic for the solver's formulas, with every operation checked.
//
// A formula carries its intermediate values as Extended (the 80-bit format with a 64-bit
// significand: long double on x86, the software type elsewhere, see extended_value.h) and
// rounds to single precision only through StoreSingle. Every
// operation tests its operands and its result; one that cannot be carried out throws
// ArithmeticFailure at once, naming its error and the kind of operation, so nothing after it
// in the formula is computed and nothing is stored. The operations keep no state: which
// formula failed is known to their caller alone.
//
//   Division            nonzero / 0 raises DivisionByZero; 0 / 0 raises Overflow.
//   Invalid operations  inf - inf, 0 * inf, inf / inf (and any NaN operand) raise Overflow.
//   Extended range      a result of + - * / beyond the extended range raises Overflow.
//   Store               a value whose magnitude rounded to single exceeds FLT_MAX raises Overflow.
//   Ln                  of zero or a negative number raises IllegalFunctionCall; of +inf, Overflow.
//   Exp, PowerOfTen     y = x log2(e), or x log2(10): y >= 32767.5 raises Overflow, y <= -32767.5
//                       gives 0; a result beyond the extended range raises Overflow at once.
//   Underflow and inexact results are never failures.
#include "runtime/extended_value.h"
#include "runtime/run_time_error.h"

namespace emecalc {

// The kinds of checked operation. The numbers are part of a failure's report (the solver adds
// them to the address of its formula), so they stay fixed.
enum class Operation : unsigned {
  Add = 0,
  Subtract = 1,
  Multiply = 2,
  Divide = 3,
  Ln = 4,
  Exp = 5,
  PowerOfTen = 6,
  StoreSingle = 7,
};

// Thrown by a checked operation that cannot be carried out: its error and which operation it
// was.
struct ArithmeticFailure {
  RunTimeError error;
  Operation operation;
};

class Operand;

// A value within one formula, carried in extended precision. A stored single-precision value or
// a constant enters it exactly; only the checked operations below make new values.
class Extended {
 public:
  constexpr Extended() = default;
  Extended(float value) : value_(value) {}  // widening is exact

  ExtendedValue Value() const { return value_; }

 private:
  // A result of one of the checked operations, which alone make new extended values.
  static Extended Result(ExtendedValue value) {
    Extended x;
    x.value_ = value;
    return x;
  }

  friend Extended operator+(const Operand& a, const Operand& b);
  friend Extended operator-(const Operand& a, const Operand& b);
  friend Extended operator*(const Operand& a, const Operand& b);
  friend Extended operator/(const Operand& a, const Operand& b);
  friend Extended Ln(Extended x);
  friend Extended Exp(Extended x);
  friend Extended PowerOfTen(Extended exponent);

  ExtendedValue value_{};
};

// One side of a checked operator: an extended value, or a stored value or constant widened.
class Operand {
 public:
  Operand(Extended value) : value_(value.Value()) {}
  Operand(float value) : value_(value) {}

  ExtendedValue Value() const { return value_; }

 private:
  ExtendedValue value_;
};

Extended operator+(const Operand& a, const Operand& b);
Extended operator-(const Operand& a, const Operand& b);
Extended operator*(const Operand& a, const Operand& b);
Extended operator/(const Operand& a, const Operand& b);

// The natural logarithm.
Extended Ln(Extended x);

// e to the power x.
Extended Exp(Extended x);

// 10 to the power `exponent`; an exponent of zero gives 1.
Extended PowerOfTen(Extended exponent);

// Rounds to single precision (to nearest, ties to even) for storing: the only place a formula's
// value is rounded. A result too small for single becomes subnormal or zero.
float StoreSingle(Extended x);

}  // namespace emecalc

#pragma once

// Extended-precision arithmetic for the solver's formulas, with every operation checked.
//
// A formula carries its intermediate values as Extended (the 80-bit format with a 64-bit
// significand: long double on x86, the software type elsewhere, see extended_value.h) and
// rounds to single precision only through StoreSingle. Every
// operation tests its operands and its result; one that cannot be carried out throws
// RunTimeFailure at once, naming the place in the source where the operation is written, so
// nothing after it in the formula is computed and nothing is stored.
//
//   Division            nonzero / 0 raises DivisionByZero; 0 / 0 raises Overflow.
//   Invalid operations  inf - inf, 0 * inf, inf / inf (and any NaN operand) raise Overflow.
//   Extended range      a result of + - * / beyond the extended range raises Overflow.
//   Store               a value whose magnitude rounded to single exceeds FLT_MAX raises Overflow.
//   Ln                  of zero or a negative number raises IllegalFunctionCall; of +inf, Overflow.
//   Exp, PowerOfTen     y = x log2(e), or x log2(10): y >= 32767.5 raises Overflow, y <= -32767.5
//                       gives 0; a result beyond the extended range raises Overflow at once.
//   Underflow and inexact results are never failures.
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "runtime/extended_value.h"
#include "runtime/run_time_error.h"

namespace emecalc {

// Where an operation is written in the source. It is std::source_location, or where the standard
// library lacks that (clang 14 with libstdc++ 12) the same three facts from the compiler's
// builtins, which also take the place of the caller when they stand in a default argument.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    SourceLocation where;
    where.file_ = file;
    where.line_ = line;
    where.column_ = column;
    return where;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return column_; }

 private:
  const char* file_ = "";
  unsigned line_ = 0;
  unsigned column_ = 0;
};
#endif

// The operations, as they are told apart in a failure's location.
enum class Operation : unsigned {
  Add,
  Subtract,
  Multiply,
  Divide,
  Ln,
  Exp,
  PowerOfTen,
  StoreSingle,
};

// The code address of an operation written at `where`: the segment is given by the source
// file and the line, the offset by the line and the kind of operation.
FailureLocation LocationOf(Operation operation, const SourceLocation& where);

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
  friend Extended Ln(Extended x, SourceLocation where);
  friend Extended Exp(Extended x, SourceLocation where);
  friend Extended PowerOfTen(Extended exponent, SourceLocation where);

  ExtendedValue value_{};
};

// One side of a checked operator. The conversion to it records where the operator is written,
// which lets an operator on extended values name its own place in the source.
class Operand {
 public:
  Operand(Extended value, SourceLocation where = SourceLocation::current())
      : value_(value.Value()), where_(where) {}
  Operand(float value, SourceLocation where = SourceLocation::current())
      : value_(value), where_(where) {}

  ExtendedValue Value() const { return value_; }
  const SourceLocation& Where() const { return where_; }

 private:
  ExtendedValue value_;
  SourceLocation where_;
};

Extended operator+(const Operand& a, const Operand& b);
Extended operator-(const Operand& a, const Operand& b);
Extended operator*(const Operand& a, const Operand& b);
Extended operator/(const Operand& a, const Operand& b);

// The natural logarithm.
Extended Ln(Extended x, SourceLocation where = SourceLocation::current());

// e to the power x.
Extended Exp(Extended x, SourceLocation where = SourceLocation::current());

// 10 to the power `exponent`; an exponent of zero gives 1.
Extended PowerOfTen(Extended exponent, SourceLocation where = SourceLocation::current());

// Rounds to single precision (to nearest, ties to even) for storing: the only place a formula's
// value is rounded. A result too small for single becomes subnormal or zero.
float StoreSingle(Extended x, SourceLocation where = SourceLocation::current());

}  // namespace emecalc

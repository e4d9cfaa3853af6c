#include "runtime/checked_arithmetic.h"

#include <cmath>
#include <cstdint>

namespace emecalc {
namespace {

// log2(e) and log2(10), for the scaling step of Exp and PowerOfTen.
constexpr long double kLog2E = 1.44269504088896340735992468100189214L;
constexpr long double kLog2Ten = 3.32192809488736234787031942948939018L;

// The scaling step fails from this y up and gives 0 from its negative down.
constexpr long double kScalingLimit = 32767.5L;

// The smallest magnitude that rounds to infinity in single precision: FLT_MAX (2^128 - 2^104)
// plus half of its last place, which rounds up to 2^128 because ties go to even.
constexpr long double kSingleOverflowThreshold = 0x1.ffffffp127L;

// The location of the formula being computed; segment 0 and offset 0 outside any.
FailureLocation current_formula{};

// Raises the failure at the code address of the operation: the offset of the formula being
// computed plus the operation's number, in the formula's segment.
[[noreturn]] void Fail(RunTimeError error, Operation operation) {
  const auto offset = current_formula.offset + static_cast<unsigned>(operation);
  throw RunTimeFailure{error, {current_formula.segment, static_cast<std::uint16_t>(offset)}};
}

// Tests the result of + - * or /: NaN means an invalid operation (inf - inf, 0 * inf, inf / inf,
// or a NaN operand), and infinity from finite operands a result beyond the extended range.
long double CheckedResult(long double result, const Operand& a, const Operand& b,
                          Operation operation) {
  if (std::isnan(result)) Fail(RunTimeError::Overflow, operation);
  if (std::isinf(result) && std::isfinite(a.Value()) && std::isfinite(b.Value())) {
    Fail(RunTimeError::Overflow, operation);
  }
  return result;
}

// Tests y of the scaling step shared by Exp and PowerOfTen. True when the result is 0 because
// y is at or below -32767.5; raises Overflow at or above 32767.5.
bool ScalesToZero(long double y, Operation operation) {
  if (y >= kScalingLimit) Fail(RunTimeError::Overflow, operation);
  return y <= -kScalingLimit;
}

}  // namespace

FormulaSite::FormulaSite(FailureLocation formula) : outer_(current_formula) {
  current_formula = formula;
}

FormulaSite::~FormulaSite() { current_formula = outer_; }

Extended operator+(const Operand& a, const Operand& b) {
  return Extended::Result(CheckedResult(a.Value() + b.Value(), a, b, Operation::Add));
}

Extended operator-(const Operand& a, const Operand& b) {
  return Extended::Result(CheckedResult(a.Value() - b.Value(), a, b, Operation::Subtract));
}

Extended operator*(const Operand& a, const Operand& b) {
  return Extended::Result(CheckedResult(a.Value() * b.Value(), a, b, Operation::Multiply));
}

Extended operator/(const Operand& a, const Operand& b) {
  if (std::isnan(a.Value()) || std::isnan(b.Value())) {
    Fail(RunTimeError::Overflow, Operation::Divide);
  }
  if (b.Value() == 0) {
    Fail(a.Value() == 0 ? RunTimeError::Overflow : RunTimeError::DivisionByZero, Operation::Divide);
  }
  return Extended::Result(CheckedResult(a.Value() / b.Value(), a, b, Operation::Divide));
}

Extended Ln(Extended x) {
  const long double v = x.Value();
  if (std::isnan(v)) Fail(RunTimeError::Overflow, Operation::Ln);
  if (v <= 0) Fail(RunTimeError::IllegalFunctionCall, Operation::Ln);
  if (std::isinf(v)) Fail(RunTimeError::Overflow, Operation::Ln);
  return Extended::Result(std::log(v));
}

Extended Exp(Extended x) {
  const long double v = x.Value();
  if (std::isnan(v)) Fail(RunTimeError::Overflow, Operation::Exp);
  if (ScalesToZero(v * kLog2E, Operation::Exp)) return Extended::Result(0.0L);
  const long double result = std::exp(v);
  if (std::isinf(result)) Fail(RunTimeError::Overflow, Operation::Exp);
  return Extended::Result(result);
}

Extended PowerOfTen(Extended exponent) {
  const long double v = exponent.Value();
  if (std::isnan(v)) Fail(RunTimeError::Overflow, Operation::PowerOfTen);
  if (v == 0) return Extended::Result(1.0L);
  if (ScalesToZero(v * kLog2Ten, Operation::PowerOfTen)) return Extended::Result(0.0L);
  const long double result = std::pow(10.0L, v);
  if (std::isinf(result)) Fail(RunTimeError::Overflow, Operation::PowerOfTen);
  return Extended::Result(result);
}

float StoreSingle(Extended x) {
  // Also true for infinity and NaN, which have no single-precision value to store.
  if (!(std::fabs(x.Value()) < kSingleOverflowThreshold)) {
    Fail(RunTimeError::Overflow, Operation::StoreSingle);
  }
  return static_cast<float>(x.Value());
}

}  // namespace emecalc

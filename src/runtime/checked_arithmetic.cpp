#include "runtime/checked_arithmetic.h"

namespace emecalc {
namespace {

// log2(e) and log2(10) rounded to 64 bits, for the scaling step of Exp and PowerOfTen.
const ExtendedValue kLog2E = ExtendedFromParts(0xb8aa3b295c17f0bc, 0);
const ExtendedValue kLog2Ten = ExtendedFromParts(0xd49a784bcd1b8afe, 1);

// The scaling step fails from this y up and gives 0 from its negative down: 32767.5.
const ExtendedValue kScalingLimit = ExtendedFromParts(0xffff000000000000, 14);

// The smallest magnitude that rounds to infinity in single precision: FLT_MAX (2^128 - 2^104)
// plus half of its last place (0x1.ffffffp127), which rounds up to 2^128: ties go to even.
const ExtendedValue kSingleOverflowThreshold = ExtendedFromParts(0xffffff8000000000, 127);

const ExtendedValue kZero{};
const ExtendedValue kOne = 1.0f;

// Raises the failure of an operation that cannot be carried out.
[[noreturn]] void Fail(RunTimeError error, Operation operation) {
  throw ArithmeticFailure{error, operation};
}

// Tests the result of + - * or /: NaN means an invalid operation (inf - inf, 0 * inf, inf / inf,
// or a NaN operand), and infinity from finite operands a result beyond the extended range.
ExtendedValue CheckedResult(ExtendedValue result, const Operand& a, const Operand& b,
                            Operation operation) {
  if (IsNan(result)) Fail(RunTimeError::Overflow, operation);
  if (IsInfinite(result) && IsFinite(a.Value()) && IsFinite(b.Value())) {
    Fail(RunTimeError::Overflow, operation);
  }
  return result;
}

// Tests y of the scaling step shared by Exp and PowerOfTen. True when the result is 0 because
// y is at or below -32767.5; raises Overflow at or above 32767.5.
bool ScalesToZero(ExtendedValue y, Operation operation) {
  if (y >= kScalingLimit) Fail(RunTimeError::Overflow, operation);
  return y <= -kScalingLimit;
}

}  // namespace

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
  if (IsNan(a.Value()) || IsNan(b.Value())) {
    Fail(RunTimeError::Overflow, Operation::Divide);
  }
  if (b.Value() == kZero) {
    Fail(a.Value() == kZero ? RunTimeError::Overflow : RunTimeError::DivisionByZero,
         Operation::Divide);
  }
  return Extended::Result(CheckedResult(a.Value() / b.Value(), a, b, Operation::Divide));
}

Extended Ln(Extended x) {
  const ExtendedValue v = x.Value();
  if (IsNan(v)) Fail(RunTimeError::Overflow, Operation::Ln);
  if (v <= kZero) Fail(RunTimeError::IllegalFunctionCall, Operation::Ln);
  if (IsInfinite(v)) Fail(RunTimeError::Overflow, Operation::Ln);
  return Extended::Result(NaturalLog(v));
}

Extended Exp(Extended x) {
  const ExtendedValue v = x.Value();
  if (IsNan(v)) Fail(RunTimeError::Overflow, Operation::Exp);
  if (ScalesToZero(v * kLog2E, Operation::Exp)) return Extended::Result(kZero);
  const ExtendedValue result = Exponential(v);
  if (IsInfinite(result)) Fail(RunTimeError::Overflow, Operation::Exp);
  return Extended::Result(result);
}

Extended PowerOfTen(Extended exponent) {
  const ExtendedValue v = exponent.Value();
  if (IsNan(v)) Fail(RunTimeError::Overflow, Operation::PowerOfTen);
  if (v == kZero) return Extended::Result(kOne);
  if (ScalesToZero(v * kLog2Ten, Operation::PowerOfTen)) return Extended::Result(kZero);
  const ExtendedValue result = TenToThe(v);
  if (IsInfinite(result)) Fail(RunTimeError::Overflow, Operation::PowerOfTen);
  return Extended::Result(result);
}

float StoreSingle(Extended x) {
  // Also true for infinity and NaN, which have no single-precision value to store.
  if (!(Magnitude(x.Value()) < kSingleOverflowThreshold)) {
    Fail(RunTimeError::Overflow, Operation::StoreSingle);
  }
  return ToSingle(x.Value());
}

}  // namespace emecalc

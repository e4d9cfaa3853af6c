#include "runtime/checked_arithmetic.h"

#include <cstdint>
#include <string_view>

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

[[noreturn]] void Fail(RunTimeError error, Operation operation, const SourceLocation& where) {
  throw RunTimeFailure{error, LocationOf(operation, where)};
}

// Tests the result of + - * or /: NaN means an invalid operation (inf - inf, 0 * inf, inf / inf,
// or a NaN operand), and infinity from finite operands a result beyond the extended range.
ExtendedValue CheckedResult(ExtendedValue result, const Operand& a, const Operand& b,
                            Operation operation) {
  if (IsNan(result)) Fail(RunTimeError::Overflow, operation, b.Where());
  if (IsInfinite(result) && IsFinite(a.Value()) && IsFinite(b.Value())) {
    Fail(RunTimeError::Overflow, operation, b.Where());
  }
  return result;
}

// Tests y of the scaling step shared by Exp and PowerOfTen. True when the result is 0 because
// y is at or below -32767.5; raises Overflow at or above 32767.5.
bool ScalesToZero(ExtendedValue y, Operation operation, const SourceLocation& where) {
  if (y >= kScalingLimit) Fail(RunTimeError::Overflow, operation, where);
  return y <= -kScalingLimit;
}

// A 16-bit FNV-1a hash of the source file's own name, without its folders, so that a location
// does not depend on where the tree was built.
std::uint16_t FileSegment(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

// Each source line is a segment of its own, counted on from the file's segment, and the offset
// holds the line (times 8) and the operation. The column is left out: compilers disagree on
// where in an expression an operand's conversion stands (GCC at the last token of the right
// operand, clang elsewhere), and the program must report the same location whichever built it.
// So operations of different kinds or on different lines have locations of their own, while the
// file stays below 65536 lines; operations of one kind on one line share theirs. The segment of
// a file is a hash, so two files may share segment:offset values; the solver's formulas all
// live in one file.
FailureLocation LocationOf(Operation operation, const SourceLocation& where) {
  const auto line = static_cast<std::uint32_t>(where.line());
  return FailureLocation{
      static_cast<std::uint16_t>(FileSegment(where.file_name()) + line),
      static_cast<std::uint16_t>(line * 8u + static_cast<std::uint32_t>(operation)),
  };
}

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
    Fail(RunTimeError::Overflow, Operation::Divide, b.Where());
  }
  if (b.Value() == kZero) {
    Fail(a.Value() == kZero ? RunTimeError::Overflow : RunTimeError::DivisionByZero,
         Operation::Divide, b.Where());
  }
  return Extended::Result(CheckedResult(a.Value() / b.Value(), a, b, Operation::Divide));
}

Extended Ln(Extended x, SourceLocation where) {
  const ExtendedValue v = x.Value();
  if (IsNan(v)) Fail(RunTimeError::Overflow, Operation::Ln, where);
  if (v <= kZero) Fail(RunTimeError::IllegalFunctionCall, Operation::Ln, where);
  if (IsInfinite(v)) Fail(RunTimeError::Overflow, Operation::Ln, where);
  return Extended::Result(NaturalLog(v));
}

Extended Exp(Extended x, SourceLocation where) {
  const ExtendedValue v = x.Value();
  if (IsNan(v)) Fail(RunTimeError::Overflow, Operation::Exp, where);
  if (ScalesToZero(v * kLog2E, Operation::Exp, where)) return Extended::Result(kZero);
  const ExtendedValue result = Exponential(v);
  if (IsInfinite(result)) Fail(RunTimeError::Overflow, Operation::Exp, where);
  return Extended::Result(result);
}

Extended PowerOfTen(Extended exponent, SourceLocation where) {
  const ExtendedValue v = exponent.Value();
  if (IsNan(v)) Fail(RunTimeError::Overflow, Operation::PowerOfTen, where);
  if (v == kZero) return Extended::Result(kOne);
  if (ScalesToZero(v * kLog2Ten, Operation::PowerOfTen, where)) return Extended::Result(kZero);
  const ExtendedValue result = TenToThe(v);
  if (IsInfinite(result)) Fail(RunTimeError::Overflow, Operation::PowerOfTen, where);
  return Extended::Result(result);
}

float StoreSingle(Extended x, SourceLocation where) {
  // Also true for infinity and NaN, which have no single-precision value to store.
  if (!(Magnitude(x.Value()) < kSingleOverflowThreshold)) {
    Fail(RunTimeError::Overflow, Operation::StoreSingle, where);
  }
  return ToSingle(x.Value());
}

}  // namespace emecalc

#pragma once

// The extended format of the x87 unit, computed in software: a sign, a 64-bit significand with
// its leading bit written out, and a 15-bit exponent, so the range runs from the smallest
// subnormal 2^-16445 to just below 2^16384, with infinities and NaN. It stands in for long
// double where that is not the x87 80-bit format (64-bit ARM, where long double is a 128-bit
// format; Apple Silicon and the browser, where it is double), so the formulas give the same
// results everywhere.
//
//   + - * /                 correctly rounded to 64 bits, to nearest with ties to even: exactly
//                           what the x87 unit gives at its 64-bit precision, subnormals included.
//   NaturalLog, Exponential  computed with more than 100 bits and rounded once: within one unit
//   TenToThe                 of the 64th bit of the exact value.
//   comparisons             as IEEE: NaN is unordered, the two zeros are equal.
#include <compare>
#include <cstdint>

namespace emecalc {

class SoftwareExtended {
 public:
  enum class Kind : std::uint8_t { Zero, Finite, Infinity, NotANumber };

  // The exponent of a finite value runs from kMinExponent (where the subnormals are) to
  // kMaxExponent: significand * 2^(exponent - 63).
  static constexpr int kMinExponent = -16382;
  static constexpr int kMaxExponent = 16383;

  constexpr SoftwareExtended() = default;  // +0
  SoftwareExtended(float value);           // NOLINT(google-explicit-constructor): exact widening

  // significand * 2^(exponent - 63), rounded to the format: any significand (0 gives a zero of
  // that sign) and any exponent (beyond the range: infinity, below it: subnormal or zero).
  static SoftwareExtended FromParts(bool negative, std::uint64_t significand, int exponent);
  static SoftwareExtended Infinity(bool negative);
  static SoftwareExtended NotANumber();

  Kind Category() const { return kind_; }
  bool Negative() const { return negative_; }
  // Of a finite value; the significand's leading bit is clear only for subnormals.
  std::uint64_t Significand() const { return significand_; }
  int Exponent() const { return exponent_; }

  friend SoftwareExtended operator-(SoftwareExtended x);
  friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b);
  friend bool operator==(SoftwareExtended a, SoftwareExtended b);
  friend std::partial_ordering operator<=>(SoftwareExtended a, SoftwareExtended b);

 private:
  constexpr SoftwareExtended(Kind kind, bool negative, std::uint64_t significand, int exponent)
      : kind_(kind), negative_(negative), significand_(significand), exponent_(exponent) {}
  friend struct SoftwareExtendedFields;  // the arithmetic's own access to the fields

  Kind kind_ = Kind::Zero;
  bool negative_ = false;
  std::uint64_t significand_ = 0;
  int exponent_ = kMinExponent;
};

bool IsNan(SoftwareExtended x);
bool IsInfinite(SoftwareExtended x);
bool IsFinite(SoftwareExtended x);
SoftwareExtended Magnitude(SoftwareExtended x);

// The natural logarithm: of +0 or -0, -infinity; of a negative number, NaN.
SoftwareExtended NaturalLog(SoftwareExtended x);
// e to the power x: infinity where the result is beyond the range, 0 far below it.
SoftwareExtended Exponential(SoftwareExtended x);
// 10 to the power x, likewise.
SoftwareExtended TenToThe(SoftwareExtended x);

// The nearest single-precision value, ties to even: infinity beyond the single range,
// subnormal or zero below it.
float ToSingle(SoftwareExtended x);

}  // namespace emecalc

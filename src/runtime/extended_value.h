#pragma once

// The number type that carries a formula's extended values: long double where that is the
// x87 80-bit format (64-bit significand, 15-bit exponent) computed by the x87 unit with the
// program's own functions (x87_functions.h), the software type of the same format everywhere
// else, or also there when EMECALC_SOFTWARE_EXTENDED is set (the build option of that name), so
// that both can be compared on one machine. Either way the same names below give its tests,
// its functions and its rounding to single precision; none of them is the C library's, whose
// results differ from one library to the next.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "runtime/software_extended.h"
#include "runtime/x87_functions.h"

#if !defined(EMECALC_SOFTWARE_EXTENDED) && \
    !(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && defined(EMECALC_X87_FUNCTIONS))
#define EMECALC_SOFTWARE_EXTENDED 1
#endif

namespace emecalc {

#if defined(EMECALC_SOFTWARE_EXTENDED)
using ExtendedValue = SoftwareExtended;

// significand * 2^(exponent - 63), which must be exact in the format.
inline ExtendedValue ExtendedFromParts(std::uint64_t significand, int exponent) {
  return SoftwareExtended::FromParts(false, significand, exponent);
}
#else
using ExtendedValue = long double;

inline bool IsNan(long double x) { return std::isnan(x); }
// |x| against infinity, which the compiler loads as a single (where isinf and isfinite would
// load the largest long double, ten bytes, each time). NaN is neither.
inline bool IsInfinite(long double x) {
  return std::fabs(x) == static_cast<long double>(HUGE_VALF);
}
inline bool IsFinite(long double x) { return std::fabs(x) < static_cast<long double>(HUGE_VALF); }
inline long double Magnitude(long double x) { return std::fabs(x); }
inline long double NaturalLog(long double x) { return X87NaturalLog(x); }
inline long double Exponential(long double x) { return X87Exponential(x); }
inline long double TenToThe(long double x) { return X87TenToThe(x); }
inline float ToSingle(long double x) { return static_cast<float>(x); }

// Worked out as the program is compiled, so that a constant made of it that a double or a single
// holds exactly is loaded as one.
constexpr long double ExtendedFromParts(std::uint64_t significand, int exponent) {
  auto value = static_cast<long double>(significand);  // exact: 64 bits
  for (int power = 63; power < exponent; ++power) value *= 2;
  for (int power = 63; power > exponent; --power) value /= 2;
  return value;
}
#endif

}  // namespace emecalc

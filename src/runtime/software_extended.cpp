#include "runtime/software_extended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace emecalc {

__extension__ using Uint128 = unsigned __int128;
__extension__ using Int128 = __int128;

using Kind = SoftwareExtended::Kind;

struct SoftwareExtendedFields {
  static SoftwareExtended Make(Kind kind, bool negative, std::uint64_t significand, int exponent) {
    return SoftwareExtended(kind, negative, significand, exponent);
  }
  static SoftwareExtended Zero(bool negative) {
    return Make(Kind::Zero, negative, 0, SoftwareExtended::kMinExponent);
  }
};

namespace {

using Fields = SoftwareExtendedFields;

constexpr int kMinExponent = SoftwareExtended::kMinExponent;
constexpr int kMaxExponent = SoftwareExtended::kMaxExponent;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

int LeadingZeros(Uint128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

// The one rounding of every operation: the magnitude m * 2^scale, where sticky
// says that something not zero was left off below m's last bit, rounded to 64 bits to nearest
// with ties to even, as a subnormal where it lies below the normal range, as infinity beyond it.
SoftwareExtended Round(bool negative, Uint128 m, int scale, bool sticky) {
  if (m == 0) return Fields::Zero(negative);  // nothing left but far less than half a unit
  const int leading_zeros = LeadingZeros(m);
  m <<= leading_zeros;
  int exponent = scale - leading_zeros + 127;  // of m's leading bit, now bit 127
  if (exponent < kMinExponent) {
    const int shift = kMinExponent - exponent;
    if (shift >= 128) {
      m = 0;
      sticky = true;
    } else {
      sticky = sticky || (m & ((Uint128{1} << shift) - 1)) != 0;
      m >>= shift;
    }
    exponent = kMinExponent;
  }
  auto significand = static_cast<std::uint64_t>(m >> 64);
  const auto rest = static_cast<std::uint64_t>(m);
  const bool round_bit = (rest >> 63) != 0;
  sticky = sticky || (rest << 1) != 0;
  if (round_bit && (sticky || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the 64 bits: 2^64 = 2^63 one binade higher
      significand = kLeadingBit;
      ++exponent;
    }
  }
  if (exponent > kMaxExponent) return SoftwareExtended::Infinity(negative);
  if (significand == 0) return Fields::Zero(negative);
  return Fields::Make(Kind::Finite, negative, significand, exponent);
}

// A finite value's significand with its leading bit at bit 63 and the exponent that goes
// with it, which lies below kMinExponent for a subnormal.
struct Normalized {
  std::uint64_t significand;
  int exponent;
};

Normalized Normalize(SoftwareExtended x) {
  const int shift = std::countl_zero(x.Significand());
  return {x.Significand() << shift, x.Exponent() - shift};
}

bool MagnitudeBelow(SoftwareExtended a, SoftwareExtended b) {
  if (a.Exponent() != b.Exponent()) return a.Exponent() < b.Exponent();
  return a.Significand() < b.Significand();
}

// Adds two finite values that are not zero.
SoftwareExtended AddFinite(SoftwareExtended a, SoftwareExtended b) {
  if (MagnitudeBelow(a, b)) std::swap(a, b);
  // Both significands sit 63 bits up in 128; the smaller is shifted down by the difference of
  // the exponents. Nothing is lost up to a shift of 63; beyond it, whatever falls off is kept
  // as the lowest bit (the result then has its leading bit at 125 or 126, far above it).
  const int difference = a.Exponent() - b.Exponent();
  const Uint128 larger = Uint128{a.Significand()} << 63;
  Uint128 smaller = Uint128{b.Significand()} << 63;
  if (difference >= 128) {
    smaller = 1;
  } else if (difference > 0) {
    const bool lost = (smaller & ((Uint128{1} << difference) - 1)) != 0;
    smaller >>= difference;
    if (lost) smaller |= 1;
  }
  const Uint128 m = a.Negative() == b.Negative() ? larger + smaller : larger - smaller;
  if (m == 0) return Fields::Zero(false);  // x + (-x) is +0 when rounding to nearest
  return Round(a.Negative(), m, a.Exponent() - 126, false);
}

SoftwareExtended Add(SoftwareExtended a, SoftwareExtended b) {
  if (IsNan(a) || IsNan(b)) return SoftwareExtended::NotANumber();
  if (IsInfinite(a)) {
    return IsInfinite(b) && a.Negative() != b.Negative() ? SoftwareExtended::NotANumber() : a;
  }
  if (IsInfinite(b)) return b;
  if (a.Category() == Kind::Zero) {
    return b.Category() == Kind::Zero ? Fields::Zero(a.Negative() && b.Negative()) : b;
  }
  if (b.Category() == Kind::Zero) return a;
  return AddFinite(a, b);
}

// Fixed-point numbers for the logarithm and the exponential: a signed 128-bit integer counting
// units of 2^-112, so that magnitudes below 2^15 hold 112 bits after the point.
constexpr int kFractionBits = 112;
constexpr Int128 kFixedOne = Int128{1} << kFractionBits;

// ln 2 = (kLn2High + kLn2Low / 2^64) / 2^112 to 176 bits, and ln 10 to 124 bits after the point.
constexpr Int128 kLn2High = (Int128{0xb17217f7d1cf} << 64) | Int128{0x79abc9e3b39803f2};
constexpr Int128 kLn2Low = Int128{0xf6af40f343267298};
constexpr Uint128 kLn10Times2To124 =
    (Uint128{0x24d763776aaa2b05} << 64) | Uint128{0xba95b58ae0b4c28a};
// The significand of sqrt(2), where the logarithm moves to the lower half of its interval.
constexpr std::uint64_t kSqrt2Significand = 0xb504f333f9de6484;

// The full 256-bit product of two unsigned 128-bit numbers, and a part of it shifted down.
struct Wide {
  Uint128 high;
  Uint128 low;
};

Wide MultiplyWide(Uint128 a, Uint128 b) {
  const auto a0 = static_cast<std::uint64_t>(a);
  const auto a1 = static_cast<std::uint64_t>(a >> 64);
  const auto b0 = static_cast<std::uint64_t>(b);
  const auto b1 = static_cast<std::uint64_t>(b >> 64);
  const Uint128 p00 = Uint128{a0} * b0;
  const Uint128 p01 = Uint128{a0} * b1;
  const Uint128 p10 = Uint128{a1} * b0;
  const Uint128 p11 = Uint128{a1} * b1;
  const Uint128 middle =
      (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
          (middle << 64) | static_cast<std::uint64_t>(p00)};
}

// The product shifted down by `shift` bits (0 < shift), which must then fit in 128 bits.
Uint128 ShiftedDown(Wide w, int shift) {
  if (shift >= 256) return 0;
  if (shift >= 128) return w.high >> (shift - 128);
  return (w.high << (128 - shift)) | (w.low >> shift);
}

// a * b in fixed point, the magnitude cut off toward zero.
Int128 FixedProduct(Int128 a, Int128 b) {
  const bool negative = (a < 0) != (b < 0);
  const auto magnitude = static_cast<Int128>(ShiftedDown(
      MultiplyWide(static_cast<Uint128>(a < 0 ? -a : a), static_cast<Uint128>(b < 0 ? -b : b)),
      kFractionBits));
  return negative ? -magnitude : magnitude;
}

// a / d, truncated toward zero as the division of Int128 is, for a small divisor d: four
// 64-by-32-bit divisions instead of the general 128-bit one.
Int128 DividedBySmall(Int128 a, std::uint32_t d) {
  auto magnitude = static_cast<Uint128>(a < 0 ? -a : a);
  Uint128 quotient = 0;
  std::uint64_t remainder = 0;
  for (int shift = 96; shift >= 0; shift -= 32) {
    const std::uint64_t part = (remainder << 32) | static_cast<std::uint32_t>(magnitude >> shift);
    quotient |= Uint128{part / d} << shift;
    remainder = part % d;
  }
  const auto result = static_cast<Int128>(quotient);
  return a < 0 ? -result : result;
}

// k ln 2 in fixed point, to within a unit: k times the 176 bits of ln 2.
Int128 TimesLn2(std::int64_t k) { return Int128{k} * kLn2High + ((Int128{k} * kLn2Low) >> 64); }

// A finite value below 2^15 in magnitude as a fixed-point number, cut off toward zero.
Int128 ToFixed(SoftwareExtended x) {
  const int shift = x.Exponent() - 63 + kFractionBits;
  Uint128 magnitude = x.Significand();
  if (shift >= 0) {
    magnitude <<= shift;
  } else {
    magnitude = -shift >= 128 ? 0 : magnitude >> -shift;
  }
  const auto fixed = static_cast<Int128>(magnitude);
  return x.Negative() ? -fixed : fixed;
}

// e^t for a fixed-point t below 2^15 in magnitude: t = k ln 2 + r with |r| about ln 2 / 2 at
// most, e^t = 2^k e^r, and e^r from its Taylor series, each term below 2^-112 left off.
SoftwareExtended ExponentialOfFixed(Int128 t) {
  const double approximate = static_cast<double>(t) * 0x1p-112;
  const auto k = static_cast<std::int64_t>(std::llround(approximate * 1.4426950408889634));
  const Int128 r = t - TimesLn2(k);
  Int128 sum = kFixedOne;
  Int128 term = kFixedOne;
  for (int n = 1; term != 0; ++n) {
    term = DividedBySmall(FixedProduct(term, r), static_cast<std::uint32_t>(n));
    sum += term;
  }
  return Round(false, static_cast<Uint128>(sum), static_cast<int>(k) - kFractionBits, true);
}

// floor(n * 2^shift / d) for n < d < 2^66, by long division 62 bits at a time.
Uint128 ScaledQuotient(Uint128 n, Uint128 d, int shift) {
  Uint128 quotient = 0;
  Uint128 remainder = n;
  while (shift > 0) {
    const int step = shift < 62 ? shift : 62;
    remainder <<= step;
    quotient = (quotient << step) | (remainder / d);
    remainder %= d;
    shift -= step;
  }
  return quotient;
}

int BitLength(Uint128 m) { return 128 - LeadingZeros(m); }

}  // namespace

SoftwareExtended::SoftwareExtended(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  negative_ = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x007FFFFF;
  if (biased == 0xFF) {
    kind_ = fraction == 0 ? Kind::Infinity : Kind::NotANumber;
  } else if (biased != 0) {  // 1.fraction * 2^(biased - 127), its leading bit moved to bit 63
    kind_ = Kind::Finite;
    significand_ = std::uint64_t{0x00800000 | fraction} << 40;
    exponent_ = static_cast<int>(biased) - 127;
  } else if (fraction != 0) {  // a subnormal: fraction * 2^-149
    const int shift = std::countl_zero(std::uint64_t{fraction});
    kind_ = Kind::Finite;
    significand_ = std::uint64_t{fraction} << shift;
    exponent_ = -86 - shift;
  }
}

SoftwareExtended SoftwareExtended::FromParts(bool negative, std::uint64_t significand,
                                             int exponent) {
  if (significand == 0) return Fields::Zero(negative);
  return Round(negative, significand, exponent - 63, false);
}

SoftwareExtended SoftwareExtended::Infinity(bool negative) {
  return {Kind::Infinity, negative, 0, kMaxExponent};
}

SoftwareExtended SoftwareExtended::NotANumber() {
  return {Kind::NotANumber, true, kLeadingBit | (kLeadingBit >> 1), kMaxExponent};
}

bool IsNan(SoftwareExtended x) { return x.Category() == Kind::NotANumber; }
bool IsInfinite(SoftwareExtended x) { return x.Category() == Kind::Infinity; }
bool IsFinite(SoftwareExtended x) {
  return x.Category() == Kind::Finite || x.Category() == Kind::Zero;
}

SoftwareExtended Magnitude(SoftwareExtended x) { return x.Negative() ? -x : x; }

SoftwareExtended operator-(SoftwareExtended x) {
  x.negative_ = !x.negative_;
  return x;
}

SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) { return Add(a, b); }
SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) { return Add(a, -b); }

SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b) {
  const bool negative = a.Negative() != b.Negative();
  if (IsNan(a) || IsNan(b)) return SoftwareExtended::NotANumber();
  if (IsInfinite(a) || IsInfinite(b)) {
    if (a.Category() == Kind::Zero || b.Category() == Kind::Zero) {
      return SoftwareExtended::NotANumber();
    }
    return SoftwareExtended::Infinity(negative);
  }
  if (a.Category() == Kind::Zero || b.Category() == Kind::Zero) return Fields::Zero(negative);
  // The exact product of the significands, 128 bits.
  return Round(negative, Uint128{a.Significand()} * b.Significand(),
               (a.Exponent() - 63) + (b.Exponent() - 63), false);
}

SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b) {
  const bool negative = a.Negative() != b.Negative();
  if (IsNan(a) || IsNan(b)) return SoftwareExtended::NotANumber();
  if (IsInfinite(a)) {
    return IsInfinite(b) ? SoftwareExtended::NotANumber() : SoftwareExtended::Infinity(negative);
  }
  if (IsInfinite(b)) return Fields::Zero(negative);
  if (b.Category() == Kind::Zero) {
    return a.Category() == Kind::Zero ? SoftwareExtended::NotANumber()
                                      : SoftwareExtended::Infinity(negative);
  }
  if (a.Category() == Kind::Zero) return Fields::Zero(negative);
  // A * 2^63 = q B + r and r * 2^64 = q2 B + r2, so A / B = (q 2^64 + q2 + r2 / B) / 2^127:
  // 127 or 128 bits of the quotient and a remainder that says whether anything is left.
  const Normalized x = Normalize(a);
  const Normalized y = Normalize(b);
  const Uint128 dividend = Uint128{x.significand} << 63;
  const Uint128 quotient = dividend / y.significand;
  const Uint128 second = (dividend % y.significand) << 64;
  const Uint128 m = (quotient << 64) | (second / y.significand);
  return Round(negative, m, x.exponent - y.exponent - 127, second % y.significand != 0);
}

bool operator==(SoftwareExtended a, SoftwareExtended b) {
  return (a <=> b) == std::partial_ordering::equivalent;
}

std::partial_ordering operator<=>(SoftwareExtended a, SoftwareExtended b) {
  if (IsNan(a) || IsNan(b)) return std::partial_ordering::unordered;
  const bool a_zero = a.Category() == Kind::Zero;
  const bool b_zero = b.Category() == Kind::Zero;
  if (a_zero && b_zero) return std::partial_ordering::equivalent;
  // The sign decides unless both have the same one; then the magnitude (infinity above all).
  const bool a_negative = a.Negative() && !a_zero;
  const bool b_negative = b.Negative() && !b_zero;
  if (a_negative != b_negative || a_zero || b_zero) {
    if (a_zero) return b_negative ? std::partial_ordering::greater : std::partial_ordering::less;
    if (b_zero) return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
    return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (IsInfinite(a) || IsInfinite(b)) {
    magnitude = IsInfinite(a) == IsInfinite(b) ? std::partial_ordering::equivalent
                : IsInfinite(a)                ? std::partial_ordering::greater
                                               : std::partial_ordering::less;
  } else if (MagnitudeBelow(a, b)) {
    magnitude = std::partial_ordering::less;
  } else if (MagnitudeBelow(b, a)) {
    magnitude = std::partial_ordering::greater;
  }
  if (!a_negative) return magnitude;
  // Both negative: the larger magnitude is the smaller number.
  if (magnitude == std::partial_ordering::less) return std::partial_ordering::greater;
  if (magnitude == std::partial_ordering::greater) return std::partial_ordering::less;
  return magnitude;
}

// ln x = e ln 2 + ln m with x = m 2^e and m between sqrt(1/2) and sqrt(2); ln m = 2 atanh(s)
// = 2 s (1 + s^2/3 + s^4/5 + ...) with s = (m - 1) / (m + 1), at most 0.172 in magnitude. s is
// the quotient of two integers of at most 66 bits, kept with 123 to 125 bits whatever its
// size, so that a logarithm near 0 (x near 1) keeps its precision too.
SoftwareExtended NaturalLog(SoftwareExtended x) {
  if (IsNan(x) || (x.Negative() && x.Category() != Kind::Zero)) {
    return SoftwareExtended::NotANumber();
  }
  if (x.Category() == Kind::Zero) return SoftwareExtended::Infinity(true);
  if (IsInfinite(x)) return x;

  const Normalized v = Normalize(x);
  int e = v.exponent;  // x = (significand / 2^63) 2^e
  Int128 numerator = 0;
  Uint128 denominator = 0;
  if (v.significand > kSqrt2Significand) {  // m / 2 in [sqrt(1/2), 1)
    ++e;
    numerator = Int128{v.significand} - (Int128{1} << 64);
    denominator = Uint128{v.significand} + (Uint128{1} << 64);
  } else {
    numerator = Int128{v.significand} - Int128{kLeadingBit};
    denominator = Uint128{v.significand} + kLeadingBit;
  }
  if (numerator == 0 && e == 0) return SoftwareExtended();  // ln 1 = +0

  // ln m = q B 2^(1 - shift - 112) with s = q 2^-shift and B in fixed point.
  Int128 log_of_m = 0;
  if (numerator != 0) {
    const bool negative = numerator < 0;
    const auto n = static_cast<Uint128>(negative ? -numerator : numerator);
    const int shift = 124 + BitLength(denominator) - BitLength(n);
    const Uint128 q = ScaledQuotient(n, denominator, shift);
    const Int128 s_squared =
        static_cast<Int128>(ShiftedDown(MultiplyWide(q, q), 2 * shift - kFractionBits));
    Int128 series = kFixedOne;
    Int128 power = s_squared;
    for (int k = 3; power != 0; k += 2) {
      series += DividedBySmall(power, static_cast<std::uint32_t>(k));
      power = FixedProduct(power, s_squared);
    }
    const Wide product = MultiplyWide(q, static_cast<Uint128>(series));
    if (e == 0) {  // the logarithm is ln m alone, rounded from its own leading bit
      return Round(negative, ShiftedDown(product, 110), 1 - shift - kFractionBits + 110, true);
    }
    const auto magnitude = static_cast<Int128>(ShiftedDown(product, shift - 1));
    log_of_m = negative ? -magnitude : magnitude;
  }
  // |e ln 2| is at least 0.69 and |ln m| at most 0.35: no digits cancel in the sum.
  const Int128 sum = TimesLn2(e) + log_of_m;
  const bool negative = sum < 0;
  return Round(negative, static_cast<Uint128>(negative ? -sum : sum), -kFractionBits, true);
}

SoftwareExtended Exponential(SoftwareExtended x) {
  if (IsNan(x)) return x;
  if (IsInfinite(x)) return x.Negative() ? SoftwareExtended() : x;
  if (x.Category() == Kind::Zero) return 1.0f;
  if (x.Exponent() >= 15) {  // |x| >= 2^15: e^x is far beyond the range, or far below it
    return x.Negative() ? SoftwareExtended() : SoftwareExtended::Infinity(false);
  }
  return ExponentialOfFixed(ToFixed(x));
}

// 10^x = e^(x ln 10), with x ln 10 formed in fixed point from 124 bits of ln 10.
SoftwareExtended TenToThe(SoftwareExtended x) {
  if (IsNan(x)) return x;
  if (IsInfinite(x)) return x.Negative() ? SoftwareExtended() : x;
  if (x.Category() == Kind::Zero) return 1.0f;
  if (x.Exponent() >= 13) {  // |x| >= 8192: 10^x is far beyond the range, or far below it
    return x.Negative() ? SoftwareExtended() : SoftwareExtended::Infinity(false);
  }
  const Int128 fixed = ToFixed(x);
  const auto magnitude = static_cast<Uint128>(fixed < 0 ? -fixed : fixed);
  const auto t = static_cast<Int128>(ShiftedDown(MultiplyWide(magnitude, kLn10Times2To124), 124));
  return ExponentialOfFixed(fixed < 0 ? -t : t);
}

float ToSingle(SoftwareExtended x) {
  const float sign = x.Negative() ? -1.0f : 1.0f;
  switch (x.Category()) {
    case Kind::NotANumber:
      return std::copysign(std::nanf(""), sign);
    case Kind::Infinity:
      return sign * HUGE_VALF;
    case Kind::Zero:
      return sign * 0.0f;
    case Kind::Finite:
      break;
  }
  // Keep 24 bits, or fewer below the normal single range (2^-126), and round the rest away.
  const Normalized v = Normalize(x);
  const int kept = v.exponent >= -126 ? 24 : 24 - (-126 - v.exponent);
  if (kept < 0) return sign * 0.0f;
  if (kept == 0) {  // at least half the smallest subnormal: a tie goes to the even 0
    return v.significand == kLeadingBit ? sign * 0.0f : sign * 0x1p-149f;
  }
  const int dropped = 64 - kept;
  std::uint64_t m = v.significand >> dropped;
  const bool round_bit = ((v.significand >> (dropped - 1)) & 1) != 0;
  const bool sticky = (v.significand & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
  if (round_bit && (sticky || (m & 1) != 0)) ++m;
  // m has at most 25 bits and the result is a single (or beyond the range): ldexp is exact.
  return sign * std::ldexp(static_cast<float>(m), v.exponent - 63 + dropped);
}

}  // namespace emecalc

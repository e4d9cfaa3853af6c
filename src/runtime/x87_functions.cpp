#include "runtime/x87_functions.h"

#if defined(EMECALC_X87_FUNCTIONS)
#include <cmath>
#include <cstdint>
#include <cstring>

namespace emecalc {
namespace {

__extension__ using Uint128 = unsigned __int128;

// A long double's fields: |x| = significand * 2^exponent, the leading bit written out.
struct X87Parts {
  std::uint64_t significand;
  int exponent;
  bool negative;
};

constexpr int kExponentBias = 16383;

X87Parts PartsOf(long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t significand = 0;
  std::uint16_t sign_and_exponent = 0;
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&sign_and_exponent, bytes + 8, sizeof sign_and_exponent);
  int biased = sign_and_exponent & 0x7FFF;
  if (biased == 0) biased = 1;  // subnormal: the exponent of the smallest normal
  return {significand, biased - kExponentBias - 63, (sign_and_exponent & 0x8000) != 0};
}

// significand * 2^exponent, with significand's bit 63 set and the result in the normal range.
long double FromParts(std::uint64_t significand, int exponent) {
  const auto sign_and_exponent = static_cast<std::uint16_t>(exponent + 63 + kExponentBias);
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + 8, &sign_and_exponent, sizeof sign_and_exponent);
  long double x = 0;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

// A 192-bit unsigned integer, most significant word first.
struct Wide192 {
  std::uint64_t word[3];
};

// The bits of a value below bit `bits` only (0 <= bits <= 192).
void KeepBelow(Wide192& value, int bits) {
  for (int i = 0; i < 3; ++i) {
    const int lowest = 64 * (2 - i);  // the number of the word's lowest bit
    if (lowest >= bits) {
      value.word[i] = 0;
    } else if (bits - lowest < 64) {
      value.word[i] &= (std::uint64_t{1} << (bits - lowest)) - 1;
    }
  }
}

bool Bit(const Wide192& value, int bit) {
  return ((value.word[2 - bit / 64] >> (bit % 64)) & 1) != 0;
}

// The 64 bits of a value from bit `from` up (0 <= from < 192).
std::uint64_t BitsFrom(const Wide192& value, int from) {
  const int word = 2 - from / 64;
  const int shift = from % 64;
  std::uint64_t bits = value.word[word] >> shift;
  if (shift != 0 && word > 0) bits |= value.word[word - 1] << (64 - shift);
  return bits;
}

// 2^bits - value for 0 < value < 2^bits.
void ComplementBelow(Wide192& value, int bits) {
  bool borrow = false;
  for (int i = 2; i >= 0; --i) {
    const std::uint64_t word = value.word[i];
    value.word[i] = 0 - word - (borrow ? 1 : 0);
    borrow = borrow || word != 0;
  }
  KeepBelow(value, bits);
}

// value * 2^scale rounded to 64 bits, to nearest with ties to even; value below 2^192.
long double RoundToExtended(const Wide192& value, int scale) {
  int first = 0;
  while (first < 3 && value.word[first] == 0) ++first;
  if (first == 3) return 0.0L;
  const int shift = __builtin_clzll(value.word[first]);
  const std::uint64_t a = value.word[first];
  const std::uint64_t b = first + 1 < 3 ? value.word[first + 1] : 0;
  const std::uint64_t c = first + 2 < 3 ? value.word[first + 2] : 0;
  std::uint64_t significand = shift == 0 ? a : (a << shift) | (b >> (64 - shift));
  const std::uint64_t below = shift == 0 ? b : (b << shift) | (c >> (64 - shift));
  const bool sticky = (below << 1) != 0 || (shift == 0 ? c : c << shift) != 0;
  int exponent = (191 - 64 * first - shift) - 63 + scale;
  if ((below >> 63) != 0 && (sticky || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return FromParts(significand, exponent);
}

// log2(10) * 2^126, rounded to 128 bits.
constexpr Uint128 kLog2TenTimes2To126 =
    (Uint128{0xd49a784bcd1b8afe} << 64) | Uint128{0x492bf6ff4dafdb4d};

// log2(e) rounded to 64 bits, and split for the reduction of e^x: a leading part of 16 bits,
// whose product with an integer below 2^15 is exact, and the rest rounded to 64 bits.
constexpr long double kLog2E = 0xb.8aa3b295c17f0bcp-3L;
constexpr long double kLog2ELeading = 0xb.8aap-3L;
constexpr long double kLog2ERest = 0xe.ca5705fc2eefa2p-21L;

// x rounded to the nearest integer, ties to even (the unit's rounding, which the program never
// changes).
long double NearestInteger(long double x) {
  long double integer = 0;
  asm("frndint" : "=t"(integer) : "0"(x));
  return integer;
}

// 2^f * 2^n: f2xm1 for |f| <= 1/2, one added, fscale by n.
long double TwoToThe(long double f, long double n) {
  long double power = 0;
  asm("f2xm1" : "=t"(power) : "0"(f));
  power += 1.0L;
  asm("fscale" : "=t"(power) : "0"(power), "u"(n));
  return power;
}

// 10^k for the integers 1 to 3 in magnitude by multiplication: 1/10 first for a negative k.
long double SmallIntegerPower(int k) {
  long double base = k < 0 ? 1.0L / 10.0L : 10.0L;
  long double power = 1.0L;
  for (unsigned m = static_cast<unsigned>(k < 0 ? -k : k); m != 0; m >>= 1) {
    if ((m & 1) != 0) power *= base;
    base *= base;
  }
  return power;
}

}  // namespace

long double X87NaturalLog(long double x) {
  long double logarithm = 0;
  const long double near_zero = x - 1.0L;
  if (std::fabs(near_zero) < 0.29L) {
    asm("fldln2\n\tfxch\n\tfyl2xp1" : "=t"(logarithm) : "0"(near_zero) : "st(1)");
  } else {
    asm("fldln2\n\tfxch\n\tfyl2x" : "=t"(logarithm) : "0"(x) : "st(1)");
  }
  return logarithm;
}

// e^x = 2^i 2^f with i the integer nearest x log2(e) and f the rest. With x = xi + xf, xi the
// integer nearest x, and log2(e) = c0 + c1, f = (c0 xi - i) + c0 xf + c1 x: the first term is
// exact, so f keeps nearly all of its 64 bits where x log2(e) - i, formed from the rounded
// product, would lose as many as i has.
long double X87Exponential(long double x) {
  const long double i = NearestInteger(x * kLog2E);
  const long double xi = NearestInteger(x);
  const long double f = ((kLog2ELeading * xi - i) + kLog2ELeading * (x - xi)) + kLog2ERest * x;
  return TwoToThe(f, i);
}

long double X87TenToThe(long double x) {
  if (std::fabs(x) < 4.0L && x == static_cast<long double>(static_cast<int>(x))) {
    return SmallIntegerPower(static_cast<int>(x));
  }

  // y = x log2(10) = product * 2^-fraction_bits, exact in 192 bits.
  const X87Parts parts = PartsOf(x);
  const Uint128 low = Uint128{parts.significand} * static_cast<std::uint64_t>(kLog2TenTimes2To126);
  const Uint128 high =
      Uint128{parts.significand} * static_cast<std::uint64_t>(kLog2TenTimes2To126 >> 64);
  const Uint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
  Wide192 rest{{static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64),
                static_cast<std::uint64_t>(middle), static_cast<std::uint64_t>(low)}};
  const int fraction_bits = 126 - parts.exponent;

  // n, the integer nearest |y|, and |y| - n: below 2^-1 and so in range when the product
  // is smaller than 2^(fraction_bits - 1).
  std::int64_t n = 0;
  bool rest_negative = false;
  if (fraction_bits < 192) {
    n = static_cast<std::int64_t>(BitsFrom(rest, fraction_bits));  // below 2^15
    KeepBelow(rest, fraction_bits);
  }
  if (fraction_bits <= 192) {
    if (fraction_bits >= 1 && Bit(rest, fraction_bits - 1)) {
      ++n;
      rest_negative = true;
      ComplementBelow(rest, fraction_bits);
    }
  }
  long double f = RoundToExtended(rest, -fraction_bits);
  if (rest_negative != parts.negative) f = -f;
  if (parts.negative) n = -n;
  if (n > 16500 || n < -16500) f = 0;  // far out of range either way: 2^n alone
  return TwoToThe(f, static_cast<long double>(n));
}

}  // namespace emecalc
#endif

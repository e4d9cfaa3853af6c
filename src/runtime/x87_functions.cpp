#include "runtime/x87_functions.h"

#if defined(EMECALC_X87_FUNCTIONS)
#include <array>
#include <cmath>
#include <cstddef>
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

// Stored as its ten bytes by one instruction and read back in two pieces that lie within that
// store, so that the processor hands them over from the store at once. (Reading the 16 bytes
// of a long double's slot would take six bytes the store never wrote: the read then waits until
// the store has retired, and with it everything before it, such as the f2xm1 of the last call.)
X87Parts PartsOf(long double x) {
  struct {
    unsigned char bytes[10];
  } stored;
  asm("fstpt %0" : "=m"(stored) : "t"(x) : "st");
  std::uint64_t significand = 0;
  std::uint16_t sign_and_exponent = 0;
  std::memcpy(&significand, stored.bytes, sizeof significand);
  std::memcpy(&sign_and_exponent, stored.bytes + 8, sizeof sign_and_exponent);
  int biased = sign_and_exponent & 0x7FFF;
  if (biased == 0) biased = 1;  // subnormal: the exponent of the smallest normal
  return {significand, biased - kExponentBias - 63, (sign_and_exponent & 0x8000) != 0};
}

// 2^exponent for -1022 <= exponent <= 1023, from a double's bits: one eight-byte store, which
// the x87 load that follows takes over at once.
double PowerOfTwo(int exponent) {
  const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
  double power = 0;
  std::memcpy(&power, &bits, sizeof power);
  return power;
}

// significand * 2^exponent (exactly: the significand converts exactly and the power of two
// only moves the point), with the sign; the significand's bit 63 set and the result normal.
long double FromParts(std::uint64_t significand, int exponent, bool negative) {
  long double magnitude = static_cast<long double>(significand);
  if (exponent >= -1022 && exponent <= 1023) {
    magnitude *= PowerOfTwo(exponent);
  } else {
    asm("fscale" : "=t"(magnitude) : "0"(magnitude), "u"(static_cast<long double>(exponent)));
  }
  return negative ? -magnitude : magnitude;
}

// value * 2^-fraction_bits rounded to 64 bits, to nearest with ties to even, for a value of
// three words, the most significant first (below 2^192), with the sign.
long double RoundToExtended(std::uint64_t high, std::uint64_t middle, std::uint64_t low,
                            int fraction_bits, bool negative) {
  int top = 191;  // the number of the highest bit of `high`
  for (int word = 0; word < 2 && high == 0; ++word) {
    high = middle;
    middle = low;
    low = 0;
    top -= 64;
  }
  if (high == 0) return 0.0L;
  const int shift = __builtin_clzll(high);
  std::uint64_t significand = shift == 0 ? high : (high << shift) | (middle >> (64 - shift));
  const std::uint64_t below = shift == 0 ? middle : (middle << shift) | (low >> (64 - shift));
  const bool sticky = (below << 1) != 0 || (shift == 0 ? low : low << shift) != 0;
  int exponent = top - shift - 63 - fraction_bits;
  if ((below >> 63) != 0 && (sticky || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return FromParts(significand, exponent, negative);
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

// The magnitude of x when that is one of the integers 1 to 3, else 0: from its bits, as x87
// conversions to integer would change the control word (which waits for the unit to drain).
int SmallIntegerMagnitude(const X87Parts& parts) {
  if (parts.exponent == -63 && parts.significand == std::uint64_t{1} << 63) return 1;
  if (parts.exponent == -62 && (parts.significand << 2) == 0)
    return static_cast<int>(parts.significand >> 62);  // 2 or 3
  return 0;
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

namespace {

// 10^x from x's parts, as X87TenToThe tells.
long double ComputedTenToThe(const X87Parts& parts) {
  if (const int k = SmallIntegerMagnitude(parts); k != 0) {
    return SmallIntegerPower(parts.negative ? -k : k);
  }

  // y = x log2(10) = product * 2^-fraction_bits, exact in 192 bits: three words, the most
  // significant first.
  const Uint128 low = Uint128{parts.significand} * static_cast<std::uint64_t>(kLog2TenTimes2To126);
  const Uint128 high =
      Uint128{parts.significand} * static_cast<std::uint64_t>(kLog2TenTimes2To126 >> 64);
  const Uint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
  std::uint64_t word0 =
      static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
  std::uint64_t word1 = static_cast<std::uint64_t>(middle);
  std::uint64_t word2 = static_cast<std::uint64_t>(low);
  const int fraction_bits = 126 - parts.exponent;
  // |y| < 32767.5 puts |x| below 2^14 and so fraction_bits at 176 or more: the point lies in
  // the most significant word, or above it (|y| < 1/2, n = 0).
  if (fraction_bits <= 128) return TwoToThe(0.0L, parts.negative ? -32768.0L : 32768.0L);

  // n, the integer nearest |y|, and |y| - n, below 1/2 in magnitude.
  std::int64_t n = 0;
  bool rest_negative = false;
  if (fraction_bits <= 192) {
    const int point = fraction_bits - 128;  // 1 to 64: where the point stands in word0
    const std::uint64_t fraction_mask =
        point == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << point) - 1;
    if (point < 64) n = static_cast<std::int64_t>(word0 >> point);
    word0 &= fraction_mask;
    if (((word0 >> (point - 1)) & 1) != 0) {  // the rest is 1/2 or more: round n up
      ++n;
      rest_negative = true;
      // 2^fraction_bits - rest, word by word with the borrow.
      const bool borrow2 = word2 != 0;
      word2 = 0 - word2;
      const bool borrow1 = borrow2 || word1 != 0;
      word1 = 0 - word1 - (borrow2 ? 1 : 0);
      word0 = (0 - word0 - (borrow1 ? 1 : 0)) & fraction_mask;
    }
  }
  if (parts.negative) n = -n;
  if (n > 16500 || n < -16500) return TwoToThe(0.0L, static_cast<long double>(n));  // 2^n alone
  const long double f =
      RoundToExtended(word0, word1, word2, fraction_bits, rest_negative != parts.negative);
  return TwoToThe(f, static_cast<long double>(n));
}

// The last powers worked out, by argument: a batch's columns of decibels (feedline losses,
// noise figures) hold few different values, and each costs f2xm1's 50 cycles and more only once.
// A pure function's results, so the table changes no result; one for each thread.
struct RememberedPower {
  std::uint64_t significand = 0;  // of the argument; 0 for an empty entry (no argument has it)
  int exponent = 0;
  bool negative = false;
  long double power = 0;
};
constexpr std::size_t kRememberedPowers = 1024;
thread_local std::array<RememberedPower, kRememberedPowers> remembered_powers;

}  // namespace

long double X87TenToThe(long double x) {
  const X87Parts parts = PartsOf(x);
  const std::uint64_t key = parts.significand ^ static_cast<std::uint64_t>(parts.exponent);
  RememberedPower& entry =
      remembered_powers[(key * 0x9E3779B97F4A7C15) >> (64 - 10)];  // Fibonacci hashing
  if (entry.significand == parts.significand && entry.exponent == parts.exponent &&
      entry.negative == parts.negative && parts.significand != 0) {
    return entry.power;
  }
  const long double power = ComputedTenToThe(parts);
  entry = {parts.significand, parts.exponent, parts.negative, power};
  return power;
}

}  // namespace emecalc
#endif

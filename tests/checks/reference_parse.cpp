/*
 * Parses a number field into a single, a status and the characters used, with exact big-integer
 * arithmetic. ReferenceParseNumber picks the radix or the decimal parser by the first character;
 * both reduce the text to an integer, the decimal one with a power of ten as well.
 * RoundDecimalToSingle rounds that exact value to a double and then to a single, and WithValue
 * adds the sign or reports overflow. Type mismatches are settled before any rounding, so they win
 * over overflow.
 */
#include "reference_parse.h"

#include <string_view>

#include "big_unsigned.h"
#include "check_invariant.h"
#include "numbers/float_bits.h"

namespace emecalc::checks {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSuffix(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

int DigitInRadix(char c, unsigned radix) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  // One test covers all cases: F or 8 in an octal number fails the radix limit, and a character
  // that is no digit keeps -1.
  return value >= 0 && static_cast<unsigned>(value) < radix ? value : -1;
}

// The exact quotient numerator / denominator (numerator not zero) rounded to nearest, ties to
// even, into significand * 2^exponent with significand below 2^precision and the exponent not
// below min_exponent (so that small values become subnormal, as in the binary formats).
BinaryRounding RoundRational(const BigUnsigned& numerator, const BigUnsigned& denominator,
                             int precision, int min_exponent) {
  // The bit lengths place the quotient at precision or precision + 1 bits, so the loop needs few
  // corrections. For 1/10 at 24 bits this gives 1 - 4 - 24 = -27, and 2^27 / 10 has the quotient
  // 13421772, which has 24 bits.
  int exponent = static_cast<int>(numerator.BitLength()) -
                 static_cast<int>(denominator.BitLength()) - precision;
  if (exponent < min_exponent) exponent = min_exponent;
  BigUnsigned quotient;
  BigUnsigned remainder;
  BigUnsigned divisor;
  for (;;) {
    BigUnsigned dividend = numerator;
    divisor = denominator;
    if (exponent < 0) {
      dividend.ShiftLeft(static_cast<std::size_t>(-exponent));
    } else {
      divisor.ShiftLeft(static_cast<std::size_t>(exponent));
    }
    BigUnsigned::DivideWithRemainder(dividend, divisor, quotient, remainder);
    std::size_t bits = quotient.BitLength();
    if (bits > static_cast<std::size_t>(precision)) {
      ++exponent;
    } else if (bits < static_cast<std::size_t>(precision) && exponent > min_exponent) {
      --exponent;
    } else {
      break;
    }
  }
  std::uint64_t significand = quotient.Low64();
  // Twice the remainder is compared with the divisor as scaled in the last pass, not with the
  // original denominator. For 1/10 the remainder is 8, and 16 against 10 is above one half, so
  // 13421772 becomes 13421773.
  remainder.ShiftLeft(1);
  int against_half = Compare(remainder, divisor);
  if (against_half > 0 || (against_half == 0 && significand % 2 == 1)) ++significand;
  // Rounding up a significand of all ones gives 2^precision, one bit too long; halving it is exact
  // and the exponent makes up for it.
  if (significand == std::uint64_t{1} << precision) {
    significand >>= 1;
    ++exponent;
  }
  return {significand, exponent, false};
}

int BitLength(std::uint64_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

int DecimalDigitCount(std::uint64_t value) {
  int count = 0;
  for (; value != 0; value /= 10) ++count;
  return count;
}

ReferenceParse WithValue(ReferenceParse result, bool negative, const BinaryRounding& rounded) {
  if (rounded.overflow) {
    result.status = ParseStatus::Overflow;
    return result;
  }
  result.value = SingleFromBinary(rounded);
  // A negative value too small for a single, such as -1E-46, comes out as -0 here, whereas a typed
  // -0 has no significant digit and never gets this far.
  if (negative) result.value = -result.value;
  return result;
}

// A decimal number: blanks skipped anywhere, sign, mantissa, exponent, suffix.
ReferenceParse ParseDecimal(std::string_view line, std::size_t start) {
  std::size_t pos = start;  // where the search for the next element begins
  std::size_t end = start;  // just after the last character taken
  // Only looks ahead: blanks are skipped but not taken, so blanks after the last element stay out
  // of the used length.
  auto next = [&] {
    std::size_t j = pos;
    while (j < line.size() && IsBlank(line[j])) ++j;
    return j;
  };
  // Past the end this gives a null character, which matches no digit, sign, letter or suffix, so
  // the scans stop without their own length tests.
  auto at = [&](std::size_t j) { return j < line.size() ? line[j] : '\0'; };
  auto take = [&](std::size_t j) { pos = end = j + 1; };

  bool negative = false;
  std::size_t j = next();
  if (at(j) == '+' || at(j) == '-') {
    negative = at(j) == '-';
    take(j);
  }

  // Mantissa: the first 18 significant digits are kept; the value is kept * 10^scale.
  bool point = false;
  int digits_read = 0;
  bool significant = false;
  std::uint64_t kept = 0;
  int kept_count = 0;
  long long scale = 0;
  for (;;) {
    j = next();
    char c = at(j);
    if (IsDecimalDigit(c)) {
      take(j);
      ++digits_read;
      int digit = c - '0';
      // Leading zeros do not use up the 18 places, but after the point they still move the scale:
      // .05 gives kept 5 and scale -2.
      if (!significant && digit == 0) {
        if (point) --scale;
      } else if (kept_count < 18) {
        significant = true;
        kept = kept * 10 + static_cast<std::uint64_t>(digit);
        ++kept_count;
        if (point) --scale;
      } else if (!point) {
        ++scale;
      }
      continue;
    }
    if (c == '.' && !point) {
      take(j);
      point = true;
      continue;
    }
    if (c == '.' && digits_read == 0) take(j);  // a second point before any digit: taken, empty
    break;
  }

  bool exponent_letter = false;
  long long exponent = 0;
  j = next();
  char letter = at(j);
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    // The letter is taken even when no digits follow, so 1E is 1 with both characters used.
    exponent_letter = true;
    take(j);
    bool exponent_negative = false;
    j = next();
    if (at(j) == '+' || at(j) == '-') {
      exponent_negative = at(j) == '-';
      take(j);
    }
    for (j = next(); IsDecimalDigit(at(j)); j = next()) {
      take(j);
      exponent = exponent * 10 + (at(j) - '0');
      // The cap keeps a long row of exponent digits from overflowing; the row is still consumed to
      // its end.
      if (exponent > 32767) exponent = 32767;
    }
    if (exponent_negative) exponent = -exponent;
  }

  char suffix = '\0';
  j = next();
  if (IsSuffix(at(j))) {
    suffix = at(j);
    take(j);
  }

  ReferenceParse result;
  result.used = end - start;
  result.trailing_blanks = next() - end;

  if (suffix == '%' || suffix == '&') {
    bool integer_form = digits_read > 0 && !point && !exponent_letter;
    // Without a point, a positive scale means digits were dropped: at least 10^18.
    bool fits = integer_form && scale == 0;
    long long integer = negative ? -static_cast<long long>(kept) : static_cast<long long>(kept);
    long long low = suffix == '%' ? -32768 : -2147483648LL;
    long long high = suffix == '%' ? 32767 : 2147483647LL;
    // The mismatch returns before the value is rounded, so 1E400% is a type mismatch and not an
    // overflow. The limits are not symmetric: -32768% fits, 32768% does not.
    if (!fits || integer < low || integer > high) {
      result.status = ParseStatus::TypeMismatch;
      return result;
    }
  }
  if (!significant) return result;  // +0 whatever the sign and the exponent
  return WithValue(result, negative, RoundDecimalToSingle(kept, scale + exponent));
}

// A hexadecimal or octal number: & with H, O or neither, sign, digits, suffix; no blanks.
ReferenceParse ParseRadix(std::string_view line, std::size_t start) {
  auto at = [&](std::size_t j) { return j < line.size() ? line[j] : '\0'; };
  std::size_t pos = start + 1;
  unsigned radix = 8;
  if (at(pos) == 'H' || at(pos) == 'h') {
    radix = 16;
    ++pos;
  } else if (at(pos) == 'O' || at(pos) == 'o') {
    ++pos;
  }
  bool negative = false;
  if (at(pos) == '+' || at(pos) == '-') {
    negative = at(pos) == '-';
    ++pos;
  }
  ReferenceParse result;
  std::uint64_t magnitude = 0;
  int digits = 0;
  for (int digit = DigitInRadix(at(pos), radix); digit >= 0; digit = DigitInRadix(at(pos), radix)) {
    // The magnitude is below 2^32 here, so the product cannot overflow 64 bits. A digit that would
    // pass 32 bits is not taken, and the suffix is then not looked for.
    std::uint64_t grown = magnitude * radix + static_cast<std::uint64_t>(digit);
    if (grown > 0xFFFFFFFFULL) {
      result.value_settled = false;
      break;
    }
    magnitude = grown;
    ++digits;
    ++pos;
  }

  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0U - bits;
  // A pattern that fits in 16 bits is read as a signed 16-bit integer unless & follows: &H8000
  // gives -32768 and &HFFFF gives -1, while &H10000 gives 65536. A minus sign fills the upper
  // half, so &H-10 is read in 32 bits as -16.
  long long reading = (bits >> 16) == 0 && at(pos) != '&'
                          ? static_cast<std::int16_t>(bits & 0xFFFFU)
                          : static_cast<std::int32_t>(bits);
  long long with_sign =
      negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);

  char suffix = '\0';
  if (result.value_settled && IsSuffix(at(pos))) {
    suffix = at(pos);
    ++pos;
  }
  result.used = pos - start;

  bool in_long_range = with_sign >= -2147483648LL && with_sign <= 2147483647LL;
  if (suffix == '%') {
    // The range is tested on the typed magnitude as well as on the reading: &HFFFF% passes as -1,
    // but &HFFFFFFFF% fails although its 32 bits also read as -1.
    if (digits == 0 || !in_long_range || reading < -32768 || reading > 32767) {
      result.status = ParseStatus::TypeMismatch;
      return result;
    }
  } else if (suffix == '&') {
    if (digits == 0 || !in_long_range) {
      result.status = ParseStatus::TypeMismatch;
      return result;
    }
    // With & the typed magnitude counts and not its bit pattern, so &HFFFF& is 65535.
    reading = with_sign;
  }
  // Covers & and &H without digits or suffix too, which are zero; RoundDecimalToSingle must not be
  // called with zero.
  if (reading == 0) return result;
  std::uint64_t size = static_cast<std::uint64_t>(reading < 0 ? -reading : reading);
  return WithValue(result, reading < 0, RoundDecimalToSingle(size, 0));
}

}  // namespace

BinaryRounding RoundDecimalToSingle(std::uint64_t digits, long long scale) {
  Require(digits != 0, "digits other than zero");
  // Beyond these decades the outcome is plain: 10^39 and more overflow the single range
  // (the largest single is about 3.4e38); below 10^-60 lies far under half the smallest
  // subnormal (about 7e-46), which rounds to zero at the single step whatever the double is.
  long long leading = DecimalDigitCount(digits) - 1 + scale;
  // These exits also bound the work: scale is at most 38 afterwards, however large the typed
  // exponent, and the value is large enough that its double is not zero.
  if (leading >= 39) return {0, 0, true};
  if (leading < -60) return {0, -149, false};

  BigUnsigned numerator(digits);
  BigUnsigned denominator(1);
  if (scale >= 0) {
    for (long long i = 0; i < scale; ++i) numerator.MultiplySmall(10);
  } else {
    denominator = BigUnsigned::Power(10, static_cast<unsigned>(-scale));
  }
  // The two roundings can differ from a direct one. 1.00000005960464478 lies just above the
  // midpoint 1 + 2^-24; the double lands on the midpoint, and the tie to even then gives 1 instead
  // of the next single.
  BinaryRounding as_double = RoundRational(numerator, denominator, 53, -1074);
  if (as_double.exponent + BitLength(as_double.significand) > 1024) return {0, 0, true};

  BigUnsigned double_numerator(as_double.significand);
  BigUnsigned double_denominator(1);
  if (as_double.exponent >= 0) {
    double_numerator.ShiftLeft(static_cast<std::size_t>(as_double.exponent));
  } else {
    double_denominator.ShiftLeft(static_cast<std::size_t>(-as_double.exponent));
  }
  BinaryRounding as_single = RoundRational(double_numerator, double_denominator, 24, -149);
  // The largest single has a 24-bit significand and exponent 104, sum 128. 3.4028236e38 rounds up
  // to 2^128, which has the sum 129.
  if (as_single.exponent + BitLength(as_single.significand) > 128) return {0, 0, true};
  return as_single;
}

float SingleFromBinary(const BinaryRounding& rounded) {
  Require(!rounded.overflow && rounded.significand < (1U << 24), "a representable single");
  std::uint32_t significand = static_cast<std::uint32_t>(rounded.significand);
  std::uint32_t bits = significand;
  if (significand >= (1U << 23)) {
    Require(rounded.exponent >= -149 && rounded.exponent <= 104, "a normal single's exponent");
    // The hidden bit is subtracted because the format does not store it. For 1.0 the significand
    // is 2^23 and the exponent -23, so the biased exponent is 127; the allowed range gives 1 to
    // 254. Below 2^23 the significand is itself the bit pattern of a subnormal or zero.
    bits = (static_cast<std::uint32_t>(rounded.exponent + 150) << 23) | (significand - (1U << 23));
  } else {
    Require(significand == 0 || rounded.exponent == -149, "a subnormal single's exponent");
  }
  return emecalc::FloatWithBits(bits);
}

ReferenceParse ReferenceParseNumber(std::string_view line, std::size_t start) {
  // Only an & exactly at start selects the radix form. A start at or past the end goes to the
  // decimal parser, which uses no characters and gives zero.
  if (start < line.size() && line[start] == '&') return ParseRadix(line, start);
  return ParseDecimal(line, start);
}

}  // namespace emecalc::checks

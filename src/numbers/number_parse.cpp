#include "numbers/number_parse.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

// fast_float, header-only: the correctly rounded reading of a decimal text as a double,
// without the C++ library's floating-point from_chars (which libc++ lacks).
#include <fast_float/fast_float.h>

#include "numbers/number_format.h"

namespace emecalc {
namespace {

constexpr int kKeptDigits = 18;
constexpr int kExponentLimit = 32767;

// The blanks a decimal number skips wherever they stand: those around a field (space, tab, line
// feed) and the carriage return, which the number takes as a blank whoever hands it the text.
bool IsBlankInsideNumber(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsTypeSuffix(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

// The character at position, or 0 past the end (0 continues no number).
char CharacterAt(std::string_view line, std::size_t position) {
  return position < line.size() ? line[position] : '\0';
}

// Inside a decimal number blanks take no part: every look at the next character skips them.
std::size_t SkipBlanks(std::string_view line, std::size_t position) {
  while (position < line.size() && IsBlankInsideNumber(line[position])) ++position;
  return position;
}

// A decimal number as typed. Its magnitude is kept * 10^(point_shift + exponent).
struct DecimalNumber {
  std::uint64_t kept = 0;              // the first 18 significant digits, as an integer
  int kept_count = 0;                  // digits in kept
  std::int64_t significant_count = 0;  // all digits from the first nonzero one on
  std::int64_t point_shift = 0;        // from the point and from digits dropped before it
  int exponent = 0;                    // the exponent part with its sign, magnitude <= 32767
  bool negative = false;               // a minus sign stood in front
  bool any_digit = false;              // the mantissa has at least one digit
  bool has_point = false;              // a point was taken
  bool has_exponent = false;           // an E or D was taken
  std::size_t end = 0;                 // position after everything taken, blanks included
};

// One mantissa digit: leading zeros only move the point, digits past the 18th significant
// one only count for the point's position.
void TakeMantissaDigit(DecimalNumber& number, char digit) {
  number.any_digit = true;
  if (number.significant_count == 0 && digit == '0') {
    if (number.has_point) --number.point_shift;
    return;
  }
  ++number.significant_count;
  if (number.kept_count < kKeptDigits) {
    number.kept = number.kept * 10 + static_cast<std::uint64_t>(digit - '0');
    ++number.kept_count;
    if (number.has_point) --number.point_shift;
  } else if (!number.has_point) {
    ++number.point_shift;
  }
}

// Sign, mantissa with at most one point, then E or D with an optional sign and digits.
DecimalNumber ScanDecimal(std::string_view line, std::size_t start) {
  DecimalNumber number;
  std::size_t position = SkipBlanks(line, start);
  char c = CharacterAt(line, position);
  if (c == '+' || c == '-') {
    number.negative = c == '-';
    position = SkipBlanks(line, position + 1);
  }

  for (;; position = SkipBlanks(line, position + 1)) {
    c = CharacterAt(line, position);
    if (IsDecimalDigit(c)) {
      TakeMantissaDigit(number, c);
    } else if (c == '.' && !number.has_point) {
      number.has_point = true;
    } else if (c == '.' && !number.any_digit) {
      position = SkipBlanks(line, position + 1);  // a second point before any digit: taken,
      break;                                      // and the mantissa ends empty
    } else {
      break;
    }
  }

  c = UpperCase(CharacterAt(line, position));
  if (c == 'E' || c == 'D') {
    number.has_exponent = true;
    position = SkipBlanks(line, position + 1);
    c = CharacterAt(line, position);
    bool negative_exponent = false;
    if (c == '+' || c == '-') {
      negative_exponent = c == '-';
      position = SkipBlanks(line, position + 1);
    }
    int magnitude = 0;
    for (; IsDecimalDigit(CharacterAt(line, position)); position = SkipBlanks(line, position + 1)) {
      magnitude = magnitude * 10 + (line[position] - '0');
      if (magnitude > kExponentLimit) magnitude = kExponentLimit;
    }
    number.exponent = negative_exponent ? -magnitude : magnitude;
  }
  number.end = position;
  return number;
}

// Whether the number was typed as an integer in [lowest, highest]. Only a number without a
// point or exponent, and with at most 18 significant digits, can be one (kept is then exact).
bool IsIntegerWithin(const DecimalNumber& number, std::int64_t lowest, std::int64_t highest) {
  if (!number.any_digit || number.has_point || number.has_exponent) return false;
  if (number.significant_count > kKeptDigits) return false;
  const auto magnitude = static_cast<std::int64_t>(number.kept);
  const std::int64_t value = number.negative ? -magnitude : magnitude;
  return value >= lowest && value <= highest;
}

constexpr std::int64_t kInt16Lowest = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Highest = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kInt32Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Highest = std::numeric_limits<std::int32_t>::max();

// % asks for a 16-bit integer, & for a 32-bit one; ! and # ask nothing.
bool DecimalSuffixAllows(char suffix, const DecimalNumber& number) {
  switch (suffix) {
    case '%':
      return IsIntegerWithin(number, kInt16Lowest, kInt16Highest);
    case '&':
      return IsIntegerWithin(number, kInt32Lowest, kInt32Highest);
    default:
      return true;
  }
}

// kept * 10^power rounded to the nearest double by fast_float's correctly rounded reading. Kept
// out of line, so that NearestDouble's own part is small enough to be inlined where fields are
// read.
[[gnu::noinline]] double NearestDoubleOfText(std::uint64_t kept, int power) {
  // At most 20 digits, then e and at most 20 more characters for the power.
  std::array<char, 48> text{};
  char* const digits_end = std::to_chars(text.data(), text.data() + 24, kept).ptr;
  *digits_end = 'e';
  char* const end = std::to_chars(digits_end + 1, text.data() + text.size(), power).ptr;
  double value = 0;
  fast_float::from_chars(text.data(), end,
                         value);  // in range: the caller keeps within 10^-46..10^39
  return value;
}

// kept * 10^power rounded to the nearest double, ties to even. Up to 2^53 with a power of ten
// of at most 22 both operands are exact, so one IEEE multiplication or division rounds
// correctly; anything else goes through the text.
inline double NearestDouble(std::uint64_t kept, int power) {
  static constexpr std::array<double, 23> kExactPowersOfTen = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactIntegerLimit = std::uint64_t{1} << 53;
  if (kept > kExactIntegerLimit || power < -22 || power > 22)
    return NearestDoubleOfText(kept, power);
  const auto exact = static_cast<double>(kept);
  return power >= 0 ? exact * kExactPowersOfTen[static_cast<std::size_t>(power)]
                    : exact / kExactPowersOfTen[static_cast<std::size_t>(-power)];
}

struct SingleConversion {
  float magnitude = 0;
  bool overflow = false;
};

// Scales the kept digits and rounds twice: to the nearest double, then to the nearest single.
SingleConversion ScaleAndRound(const DecimalNumber& number) {
  SingleConversion result;
  if (number.kept == 0) return result;  // no digits, or zeros only
  const std::int64_t power = number.point_shift + number.exponent;
  // The magnitude lies in [10^(kept_count - 1 + power), 10^(kept_count + power)). From 10^39
  // on it is beyond every single; below 10^-46 it is under half the smallest subnormal
  // (about 7.0E-46) and so is its nearest double.
  if (number.kept_count - 1 + power >= 39) {
    result.overflow = true;
    return result;
  }
  if (number.kept_count + power <= -46) return result;

  const double nearest = NearestDouble(number.kept, static_cast<int>(power));
  // Halfway between the largest single, (2 - 2^-23) * 2^127, and 2^128: a tie goes to the
  // even neighbour 2^128, which is beyond the range.
  constexpr double kSingleRangeEnd = 0x1.ffffffp+127;
  if (nearest >= kSingleRangeEnd) {
    result.overflow = true;
    return result;
  }
  result.magnitude = static_cast<float>(nearest);
  return result;
}

ParseResult ParseDecimal(std::string_view line, std::size_t start) {
  const DecimalNumber number = ScanDecimal(line, start);
  ParseResult result;
  result.used = number.end - start;

  const char suffix = CharacterAt(line, number.end);
  if (IsTypeSuffix(suffix)) {
    ++result.used;
    if (!DecimalSuffixAllows(suffix, number)) {
      result.status = ParseStatus::TypeMismatch;
      return result;
    }
  }

  const SingleConversion conversion = ScaleAndRound(number);
  if (conversion.overflow) {
    result.status = ParseStatus::Overflow;
    return result;
  }
  // The sign comes last. A mantissa of zeros only is +0 whatever the sign; a nonzero one that
  // underflows to zero keeps its sign.
  result.value = number.negative && number.kept != 0 ? -conversion.magnitude : conversion.magnitude;
  return result;
}

int DigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  const char upper = UpperCase(c);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// &H (hexadecimal), &O or a lone & (octal): an optional sign, then digits read as an
// unsigned 32-bit integer. A digit that would take it past 32 bits ends the number.
struct RadixNumber {
  std::uint32_t digits = 0;  // U
  bool negative = false;
  bool any_digit = false;
  std::size_t end = 0;  // position after the digits
};

RadixNumber ScanRadixNumber(std::string_view line, std::size_t start) {
  RadixNumber number;
  std::size_t position = start + 1;  // after the ampersand
  std::uint32_t radix = 8;
  const char marker = UpperCase(CharacterAt(line, position));
  if (marker == 'H') {
    radix = 16;
    ++position;
  } else if (marker == 'O') {
    ++position;
  }
  const char sign = CharacterAt(line, position);
  if (sign == '+' || sign == '-') {
    number.negative = sign == '-';
    ++position;
  }
  for (;; ++position) {
    const int digit = DigitValue(CharacterAt(line, position));
    if (digit < 0 || static_cast<std::uint32_t>(digit) >= radix) break;
    const std::uint64_t grown =
        std::uint64_t{number.digits} * radix + static_cast<std::uint64_t>(digit);
    if (grown > std::numeric_limits<std::uint32_t>::max()) break;
    number.digits = static_cast<std::uint32_t>(grown);
    number.any_digit = true;
  }
  number.end = position;
  return number;
}

// Both integer suffixes need a digit and U with its sign (no wrapping) in 32 bits; % in
// addition needs the value as read (after the 16-bit reading) in 16 bits.
bool RadixSuffixAllows(char suffix, const RadixNumber& number, std::int32_t value) {
  const std::int64_t signed_digits =
      number.negative ? -std::int64_t{number.digits} : std::int64_t{number.digits};
  const bool is_32_bit_integer =
      number.any_digit && signed_digits >= kInt32Lowest && signed_digits <= kInt32Highest;
  switch (suffix) {
    case '%':
      return is_32_bit_integer && value >= kInt16Lowest && value <= kInt16Highest;
    case '&':
      return is_32_bit_integer;
    default:
      return true;
  }
}

ParseResult ParseRadix(std::string_view line, std::size_t start) {
  const RadixNumber number = ScanRadixNumber(line, start);
  ParseResult result;
  result.used = number.end - start;
  const char next = CharacterAt(line, number.end);

  // The 32 bits after two's-complement negation, read as signed 32 bits, or as signed 16 bits
  // when the upper half is zero and no & follows.
  const std::uint32_t bits = number.negative ? 0u - number.digits : number.digits;
  const std::int32_t value = (bits >> 16) == 0 && next != '&'
                                 ? std::int32_t{static_cast<std::int16_t>(bits)}
                                 : static_cast<std::int32_t>(bits);
  if (IsTypeSuffix(next)) {
    ++result.used;
    if (!RadixSuffixAllows(next, number, value)) {
      result.status = ParseStatus::TypeMismatch;
      return result;
    }
  }
  result.value = static_cast<float>(value);  // rounds to nearest, ties to even
  return result;
}

}  // namespace

std::size_t ScanPlainDecimal(std::string_view text, std::size_t start, PlainDecimal& plain) {
  std::size_t at = start;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (negative || text[at] == '+')) ++at;
  std::uint64_t digits = 0;
  int count = 0;
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t point = kNone;
  std::size_t first_nonzero = kNone;
  std::size_t last_nonzero = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDecimalDigit(c)) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
      if (c != '0') {
        if (first_nonzero == kNone) first_nonzero = at;
        last_nonzero = at;
      }
    } else if (c == '.' && point == kNone) {
      point = at;
    } else {
      break;
    }
  }
  if (count == 0 || count > kKeptDigits) return start;
  const std::size_t end = at;
  plain = PlainDecimal{};
  if (digits == 0) return end;  // zeros only: +0 whatever the sign
  const int after_point = point == kNone ? 0 : static_cast<int>(end - point - 1);
  if (point == kNone) point = end;  // where the integer part ends
  const auto magnitude = static_cast<float>(NearestDouble(digits, -after_point));
  plain.value = negative ? -magnitude : magnitude;

  // The powers of ten of the first and the last nonzero digit, from their places around the
  // point; the digits between them (zeros too) are the significant ones.
  const auto power = [point](std::size_t place) {
    return place < point ? static_cast<int>(point - place) - 1 : -static_cast<int>(place - point);
  };
  const int first_exponent = power(first_nonzero);
  const int significant = first_exponent - power(last_nonzero) + 1;
  if (ShowsDecimalDigits(plain.value, significant, first_exponent)) {
    const std::size_t begin = first_nonzero < point ? first_nonzero : point;
    const std::size_t finish = last_nonzero > point ? last_nonzero + 1 : point;
    plain.shown_at = static_cast<std::uint8_t>(begin - start);  // below 20, as is the length
    plain.shown_length = static_cast<std::uint8_t>(finish - begin);
  }
  return end;
}

bool ParsePlainDecimal(std::string_view text, PlainDecimal& plain) {
  return !text.empty() && ScanPlainDecimal(text, 0, plain) == text.size();
}

ParseResult ParseNumber(std::string_view line, std::size_t start) {
  if (CharacterAt(line, start) == '&') return ParseRadix(line, start);
  return ParseDecimal(line, start);
}

}  // namespace emecalc

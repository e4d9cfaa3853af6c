#pragma once

// A second, independent reader of numeric fields, built for the checks and as a fuzzing oracle.
// It follows the entry syntax character by character and converts with exact rational
// arithmetic: the decimal digits as an integer times a power of ten, rounded to the nearest
// double and then to the nearest single, ties to even at both steps.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/number_parse.h"

namespace emecalc::checks {

struct ReferenceParse {
  float value = 0;  // meaningful only when status is Ok and value_settled
  std::size_t used = 0;
  ParseStatus status = ParseStatus::Ok;
  // False for a hexadecimal or octal entry whose digits do not fit in 32 bits: its reading
  // stops at the digit that no longer fits, but the value it gives is left open.
  bool value_settled = true;
  // Blanks directly after the decimal number that it does not take (they stand outside it).
  // Whether a reader counts them in used is a matter of reading, not of value: the caller
  // skips them either way before it tests the terminator, and the carriage return, the one
  // blank the caller does not skip, never stands in a typed line (it is Enter). A reader that
  // takes them gives used + trailing_blanks.
  std::size_t trailing_blanks = 0;
};

ReferenceParse ReferenceParseNumber(std::string_view line, std::size_t start);

// A value m * 2^exponent with m below 2^precision, or an overflow.
struct BinaryRounding {
  std::uint64_t significand = 0;
  int exponent = 0;
  bool overflow = false;
};

// Rounds a nonnegative decimal integer times 10^scale to double and then to single precision.
BinaryRounding RoundDecimalToSingle(std::uint64_t digits, long long scale);

// The single-precision value of significand * 2^exponent, which must be representable.
float SingleFromBinary(const BinaryRounding& rounded);

}  // namespace emecalc::checks

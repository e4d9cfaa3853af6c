#pragma once

// A second, independent free-format writer for single-precision values, built for the checks.
// It reads the value from its bit pattern and works with exact integer arithmetic only.

#include <cstdint>
#include <string>

namespace emecalc::checks {

struct ReferenceText {
  std::string text;
  // The 16-digit rounding met an exact tie (a 17-digit value ending in 5) and the direction
  // taken at that tie changes the text; text is then the one from ties to even.
  bool tie_decides_text = false;
};

ReferenceText ReferenceFormatNumber(std::uint32_t bits);

// The first 16 significant digits of the exact value of a finite, nonzero float, rounded to
// nearest with ties to even: value ~= digits * 10^exponent with 10^15 <= digits < 10^16.
struct SixteenDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
  bool exact_tie = false;   // the discarded part was exactly one half of a unit
  bool rounded_up = false;  // digits is the floor plus one
};
SixteenDigits ReferenceSixteenDigits(std::uint32_t bits);

}  // namespace emecalc::checks

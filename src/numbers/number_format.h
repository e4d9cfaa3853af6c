#pragma once

#include <cstddef>
#include <string>

namespace emecalc {

// The free-format text of a single-precision value: a sign position (blank or '-'), then at
// most seven significant digits in fixed or exponent notation, or 1.#INF, 1.#IND, 1.#NAN.
// No trailing space. Pure: no locale, no global state.
std::string FormatNumber(float value);

// The longest text FormatNumber gives (a minus sign, seven digits, E, a sign and two digits).
inline constexpr std::size_t kLongestNumberText = 13;

// The same text written into `text`, which holds at least kLongestNumberText characters;
// returns its length.
std::size_t FormatNumberInto(float value, char* text);

// The same text without the blank that stands for a plus sign: "7.527573", "-.01".
std::string PlainNumber(float value);

// That text added to the end of out.
void AppendPlainNumber(std::string& out, float value);

// That text written into `text`, which holds at least kLongestNumberText characters; returns
// its length.
std::size_t PlainNumberInto(float value, char* text);

// Whether FormatNumber shows a value read from a decimal as that decimal's own digits in fixed
// notation, so that the decimal's text (without its leading zeros, trailing fraction zeros and
// plus sign) is the text FormatNumber gives. `value` is the single nearest to the double
// nearest to a nonzero decimal of `count` significant digits whose first one stands for
// 10^first_exponent. True exactly when the rule proven in number_format.cpp covers it.
bool ShowsDecimalDigits(float value, int count, int first_exponent);

}  // namespace emecalc

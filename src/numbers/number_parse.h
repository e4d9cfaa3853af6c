#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace emecalc {

enum class ParseStatus {
  Ok,            // read and converted
  Overflow,      // magnitude beyond the single-precision range
  TypeMismatch,  // a type suffix (% or &) that the entry does not satisfy
};

struct ParseResult {
  float value = 0;       // meaningful only when status is Ok
  std::size_t used = 0;  // characters taken from start, suffix and inner blanks included
  ParseStatus status = ParseStatus::Ok;
};

// Reads one numeric field of a typed line, beginning at start (its first non-blank
// character), and stops in front of the first character the number syntax does not take.
// Pure: no locale, no global state.
ParseResult ParseNumber(std::string_view line, std::size_t start);

// A plain decimal read: its value, and where that is proven (ShowsDecimalDigits), the part of
// the text that FormatNumber shows for it after the sign position, so that the value is
// written as a minus sign when it is negative and then that part. The part is the digits from
// the first nonzero one (or from the point, when that comes first) to the last nonzero one,
// the integer part's trailing zeros and never the point or a fraction's zeros after them: 500
// of "500.00", .05 of "-0.050", 12.5 of "+012.5". It is kept as its place in the text (a plain
// decimal is at most 20 characters long), which keeps the result in two registers.
struct PlainDecimal {
  float value = 0;
  std::uint8_t shown_at = 0;      // where the part begins in the text
  std::uint8_t shown_length = 0;  // its length; 0 when not proven
};

// Reads the plain decimal that begins at `start` into `plain`: an optional sign, then at most
// 18 digits with at most one point among them, up to the first character that cannot continue
// it; returns the position of that character. When no plain decimal begins there (no digit, or
// more than 18) the result is `start` and `plain` is left as it was. The part that is shown
// (shown_at) is counted from `start`.
std::size_t ScanPlainDecimal(std::string_view text, std::size_t start, PlainDecimal& plain);

// Reads a text that is nothing but a plain decimal: an optional sign, then at most 18 digits
// with at most one point among them, and no blank, exponent or suffix. Such a text reads as
// ParseNumber reads it, by the shortest way, into `plain`; for anything else the result is
// false and `plain` is left as it was. (A result in memory that the caller reads field by field:
// returned whole, the small record was built in pieces and read back in one, which the
// processor cannot hand over from the pieces before they are written out.)
bool ParsePlainDecimal(std::string_view text, PlainDecimal& plain);

// The part of `text` that FormatNumber shows for its value, as ParsePlainDecimal found it.
inline std::string_view ShownPart(std::string_view text, const PlainDecimal& plain) {
  return text.substr(plain.shown_at, plain.shown_length);
}

}  // namespace emecalc

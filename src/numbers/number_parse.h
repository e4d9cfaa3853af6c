#pragma once

#include <cstddef>
#include <optional>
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

// The value of a text that is nothing but a plain decimal: an optional sign, then at most 18
// digits with at most one point among them, and no blank, exponent or suffix. Such a text reads
// as ParseNumber reads it, by the shortest way; anything else gives nothing.
std::optional<float> ParsePlainDecimal(std::string_view text);

}  // namespace emecalc

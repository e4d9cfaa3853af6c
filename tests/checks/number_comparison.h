#pragma once

// One comparison of the number forms against their references, shared by the quick slices of
// the ordinary test run and by the long checks.

#include <cstdint>
#include <string>
#include <string_view>

#include "field_generator.h"
#include "numbers/float_bits.h"
#include "numbers/number_format.h"
#include "numbers/number_parse.h"
#include "reference_format.h"
#include "reference_parse.h"
#include "support/parse_status_name.h"

namespace emecalc::checks {

inline std::string HexBits(std::uint32_t bits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kHex[(bits >> shift) & 0xFU]);
  return text;
}

// Empty when FormatNumber gives the expected text for this bit pattern, else a description.
inline std::string FormatDifference(std::uint32_t bits, const std::string& expected) {
  std::string actual = FormatNumber(emecalc::FloatWithBits(bits));
  if (actual == expected) return {};
  return HexBits(bits) + ": expected \"" + expected + "\", got \"" + actual + "\"";
}

inline std::string FormatDifference(std::uint32_t bits) {
  return FormatDifference(bits, ReferenceFormatNumber(bits).text);
}

// Empty when ParseNumber agrees with the reference on this field, else a description. The
// value is compared bit for bit (so the sign of a zero counts) where it is meaningful; used
// may include the blanks after a decimal number or not (see ReferenceParse).
inline std::string ParseDifference(std::string_view line, std::size_t start) {
  ReferenceParse expected = ReferenceParseNumber(line, start);
  ParseResult actual = ParseNumber(line, start);
  bool compare_value = expected.status == ParseStatus::Ok && expected.value_settled &&
                       actual.status == ParseStatus::Ok;
  std::uint32_t expected_bits = emecalc::BitsOf(expected.value);
  std::uint32_t actual_bits = emecalc::BitsOf(actual.value);
  bool used_agrees =
      actual.used == expected.used || actual.used == expected.used + expected.trailing_blanks;
  if (used_agrees && expected.status == actual.status &&
      (!compare_value || expected_bits == actual_bits)) {
    return {};
  }
  auto describe = [&](std::size_t used, ParseStatus status, std::uint32_t bits, bool value) {
    std::string text = "used " + std::to_string(used) + ", " + std::string(StatusName(status));
    if (status == ParseStatus::Ok && value) {
      text += ", value " + HexBits(bits) + " (" + ReferenceFormatNumber(bits).text + ")";
    }
    return text;
  };
  return "line \"" + Printable(line) + "\" from " + std::to_string(start) + ": expected " +
         describe(expected.used, expected.status, expected_bits, expected.value_settled) +
         "; got " + describe(actual.used, actual.status, actual_bits, true);
}

}  // namespace emecalc::checks

#pragma once

#include <cstddef>
#include <string_view>

namespace emecalc {

// How one numeric field alone reads: converted, or why not.
enum class FieldStatus {
  Ok,            // the number syntax takes the field whole
  Overflow,      // the number's magnitude is beyond the single-precision range
  TypeMismatch,  // a type suffix (% or &) that the number does not satisfy
  NotANumber,    // something other than blanks is left after the number
};

struct FieldResult {
  float value = 0;  // meaningful only when status is Ok
  FieldStatus status = FieldStatus::Ok;
  // For a field that is a plain decimal, where that is proven: the part of it that
  // FormatNumber shows for the value after the sign position (see PlainDecimal). Empty
  // otherwise. A view into the field.
  std::string_view shown;
};

// Skips the blanks that may stand around a field (space, tab, line feed) from `at` on and
// returns where they end. A carriage return is no blank: it ends a line and never stands in one.
std::size_t SkipFieldBlanks(std::string_view text, std::size_t at);

// Reads a text that holds exactly one number, as line entry reads a line of one field: blanks
// (space, tab, line feed) before and after it are skipped, an empty or blank field is 0, and
// anything else left after the number makes it NotANumber. Overflow and TypeMismatch are told
// before what follows the number is looked at. Pure: no locale, no global state.
FieldResult ReadNumberField(std::string_view field);

}  // namespace emecalc

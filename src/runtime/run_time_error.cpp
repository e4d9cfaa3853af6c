/*
 * Turns a failure's error and location into text; the messages are views of string literals, so
 * they stay valid.
 */
#include "runtime/run_time_error.h"

#include <cstdio>

namespace emecalc {

std::string_view ErrorMessage(RunTimeError error) {
  switch (error) {
    case RunTimeError::IllegalFunctionCall:
      return "Illegal function call";
    case RunTimeError::Overflow:
      return "Overflow";
    case RunTimeError::DivisionByZero:
      return "Division by zero";
    case RunTimeError::InputPastEndOfFile:
      return "Input past end of file";
  }
  return "";
}

std::string FormatLocation(FailureLocation location) {
  // Sized by the pattern, terminator included: 16-bit fields never need more than four digits
  // each, so 0x1A and 7 give 001A:0007.
  char text[sizeof "XXXX:XXXX"];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(location.segment),
                static_cast<unsigned>(location.offset));
  return text;
}

}  // namespace emecalc

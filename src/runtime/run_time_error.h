#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emecalc {

// The fatal failures the program can report; each value is the error's number.
enum class RunTimeError : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  DivisionByZero = 11,
  InputPastEndOfFile = 62,
};

// The message the report shows for an error, for example "Division by zero".
std::string_view ErrorMessage(RunTimeError error);

// The place in the program where a failing operation was started, shown as XXXX:XXXX.
struct FailureLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// Two groups of four upper-case hexadecimal digits joined by ':', leading zeros kept.
std::string FormatLocation(FailureLocation location);

// A computation or a console operation that cannot be carried out: the error and where. The
// checked arithmetic and the screen's range checks raise it; the dialogue carries it up as its
// ending (Ending), and its top writes the fatal report; nothing after the failing operation runs.
struct RunTimeFailure {
  RunTimeError error;
  FailureLocation location;
};

}  // namespace emecalc

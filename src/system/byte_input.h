#pragma once

#include <cstdint>
#include <optional>

namespace emecalc {

// A standard input that is not a terminal, read one byte at a time as the program asks for
// it. A line feed right after a carriage return (the second byte of a DOS line end) is
// dropped here, so that Unix, DOS and old Mac line ends each give one byte per line end.
struct ByteInput {
  int fd = -1;
  bool after_carriage_return = false;  // the last byte read was a carriage return
  bool ended = false;                  // the input has reached its end
};

// Raised when the input cannot be read at all (a directory, an I/O error): the program hands
// the terminal back and ends with ReportUnreadableInput.
struct InputUnreadable {
  int error;  // the errno of the failed read
};

// Reads one byte. Nothing when the read was interrupted, found no byte yet on a non-blocking
// descriptor, dropped the line feed of a DOS line end, or met the end (ended is then set).
// Throws InputUnreadable when the read fails for any other reason.
std::optional<std::uint8_t> ReadInputByte(ByteInput& input);

// Writes "emecalc: standard input: <reason>" on standard error; returns the exit status, 1.
int ReportUnreadableInput(const InputUnreadable& failure);

}  // namespace emecalc

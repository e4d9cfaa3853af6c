#pragma once

#include <cstdint>
#include <optional>

#include "runtime/program_exit.h"

namespace emecalc {

// A standard input that is not a terminal, read one byte at a time as the program asks for
// it. A line feed right after a carriage return (the second byte of a DOS line end) is
// dropped here, so that Unix, DOS and old Mac line ends each give one byte per line end.
struct ByteInput {
  int fd = -1;
  bool after_carriage_return = false;      // the last byte read was a carriage return
  bool ended = false;                      // the input has reached its end, or failed
  std::optional<InputUnreadable> failure;  // why it cannot be read, when it cannot
};

// Reads one byte. Nothing when the read was interrupted, found no byte yet on a non-blocking
// descriptor, dropped the line feed of a DOS line end, or met the end (ended is then set).
// When the read fails for any other reason, the input has ended with its failure set.
std::optional<std::uint8_t> ReadInputByte(ByteInput& input);

// The byte as the input gives it on: nothing for the line feed of a DOS line end (right after
// a carriage return), which is dropped.
std::optional<std::uint8_t> AfterLineEnds(ByteInput& input, std::uint8_t byte);

// Writes "emecalc: standard input: <reason>" on standard error; returns the exit status, 1.
int ReportUnreadableInput(const InputUnreadable& failure);

}  // namespace emecalc

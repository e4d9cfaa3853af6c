#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/program_exit.h"

namespace emecalc {

// A standard input that is not a terminal, read one byte at a time as the program asks for
// it. A line feed right after a carriage return (the second byte of a DOS line end) is
// dropped here, so that Unix, DOS and old Mac line ends each give one byte per line end; and
// a UTF-8 byte-order mark first in the input (EF BB BF, as many Windows editors write) is
// skipped.
struct ByteInput {
  int fd = -1;  // the descriptor; -1 for bytes that arrive from elsewhere (arrived)
  bool after_carriage_return = false;      // the last byte read was a carriage return
  bool ended = false;                      // the input has reached its end, or failed
  std::optional<InputUnreadable> failure;  // why it cannot be read, when it cannot
  // The first bytes, held while they may still be a byte-order mark, and then given out in
  // turn when they were not one.
  std::uint8_t start[3] = {};
  std::uint8_t start_held = 0;   // bytes held in start
  std::uint8_t start_given = 0;  // of those, the ones given out
  bool past_start = false;       // the mark has been skipped, or the input had none
  bool end_after_start = false;  // the input ended while the start was held
  // Without a descriptor: the bytes that have arrived (the node entry reads its standard
  // input in pieces), read from here in turn, and whether the input ends after them.
  std::vector<std::uint8_t> arrived;
  std::size_t arrived_taken = 0;
  bool arrived_end = false;
};

// Reads one byte. Nothing when the read was interrupted, found no byte yet on a non-blocking
// descriptor (or none has arrived yet), dropped the line feed of a DOS line end, or met the
// end (ended is then set). When the read fails for any other reason, the input has ended
// with its failure set.
std::optional<std::uint8_t> ReadInputByte(ByteInput& input);

// True when bytes of the start are held, to be given out without another read: a wait for
// the descriptor to be readable must not come first.
inline bool HoldsBytes(const ByteInput& input) {
  return input.past_start && input.start_given < input.start_held;
}

// Writes "emecalc: standard input: <reason>" on standard error; returns the exit status, 1.
int ReportUnreadableInput(const InputUnreadable& failure);

}  // namespace emecalc

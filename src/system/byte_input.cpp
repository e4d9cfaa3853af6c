#include "system/byte_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "system/checked_write.h"

namespace emecalc {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

constexpr std::uint8_t kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

enum class ByteRead { Byte, NotYet, End };

// One byte from the descriptor, or from the bytes that have arrived. NotYet when the read was
// interrupted or found nothing yet on a non-blocking descriptor; End also when it failed
// otherwise, with the failure noted.
ByteRead ReadOneByte(ByteInput& input, std::uint8_t& byte) {
  if (input.fd < 0) {
    if (input.arrived_taken < input.arrived.size()) {
      byte = input.arrived[input.arrived_taken++];
      return ByteRead::Byte;
    }
    return input.arrived_end ? ByteRead::End : ByteRead::NotYet;
  }
  const ssize_t got = read(input.fd, &byte, 1);
  if (got == 1) return ByteRead::Byte;
  if (got == 0) return ByteRead::End;
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return ByteRead::NotYet;
  input.failure = InputUnreadable{errno};
  return ByteRead::End;
}

// Reads the first bytes while they are the beginning of a byte-order mark: a whole mark is
// dropped, anything else is held to be given out. False while the next byte has not come yet.
bool ReadPastStart(ByteInput& input) {
  while (!input.past_start) {
    std::uint8_t byte = 0;
    const ByteRead read = ReadOneByte(input, byte);
    if (read == ByteRead::NotYet) return false;
    if (read == ByteRead::End) {
      input.past_start = true;
      input.end_after_start = true;
      break;
    }
    input.start[input.start_held++] = byte;
    if (byte != kByteOrderMark[input.start_held - 1]) {
      input.past_start = true;
    } else if (input.start_held == sizeof kByteOrderMark) {
      input.start_held = 0;  // the mark: dropped
      input.past_start = true;
    }
  }
  return true;
}

// The next byte as the input has it, the held start first; nothing when none is there (yet).
std::optional<std::uint8_t> NextByte(ByteInput& input) {
  if (!ReadPastStart(input)) return std::nullopt;
  if (input.start_given < input.start_held) return input.start[input.start_given++];
  std::uint8_t byte = 0;
  switch (input.end_after_start ? ByteRead::End : ReadOneByte(input, byte)) {
    case ByteRead::Byte:
      return byte;
    case ByteRead::End:
      input.ended = true;
      break;
    case ByteRead::NotYet:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> ReadInputByte(ByteInput& input) {
  if (input.ended) return std::nullopt;
  const std::optional<std::uint8_t> byte = NextByte(input);
  if (!byte) return std::nullopt;
  const bool line_feed_of_a_pair = *byte == kLineFeed && input.after_carriage_return;
  input.after_carriage_return = *byte == kCarriageReturn;
  if (line_feed_of_a_pair) return std::nullopt;
  return byte;
}

int ReportUnreadableInput(const InputUnreadable& failure) {
  WriteMessage(STDERR_FILENO,
               std::string("emecalc: standard input: ") + std::strerror(failure.error) + "\n");
  return kExitFatal;
}

}  // namespace emecalc

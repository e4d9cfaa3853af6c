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

}  // namespace

std::optional<std::uint8_t> ReadInputByte(ByteInput& input) {
  if (input.ended) return std::nullopt;
  std::uint8_t byte = 0;
  const ssize_t got = read(input.fd, &byte, 1);
  if (got == 1) return AfterLineEnds(input, byte);
  if (got == 0) {
    input.ended = true;
  } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
    input.ended = true;
    input.failure = InputUnreadable{errno};
  }
  return std::nullopt;
}

std::optional<std::uint8_t> AfterLineEnds(ByteInput& input, std::uint8_t byte) {
  const bool line_feed_of_a_pair = byte == kLineFeed && input.after_carriage_return;
  input.after_carriage_return = byte == kCarriageReturn;
  if (line_feed_of_a_pair) return std::nullopt;
  return byte;
}

int ReportUnreadableInput(const InputUnreadable& failure) {
  WriteMessage(STDERR_FILENO,
               std::string("emecalc: standard input: ") + std::strerror(failure.error) + "\n");
  return kExitFatal;
}

}  // namespace emecalc

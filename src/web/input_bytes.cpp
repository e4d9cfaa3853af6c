#include "web/input_bytes.h"

#include <unistd.h>

#include <cerrno>

namespace emecalc {

std::optional<Key> InputBytes::NextKey() {
  while (!ended_) {
    std::uint8_t byte = 0;
    const ssize_t got = read(fd_, &byte, 1);
    if (got == 1) {
      // The line feed of a carriage return and line feed pair is no key: a DOS line end is
      // one Enter, as for the native program.
      const bool line_feed_of_a_pair = byte == code::kCtrlJ && after_carriage_return_;
      after_carriage_return_ = byte == code::kEnter;
      if (!line_feed_of_a_pair) return KeyOfInputByte(byte);
      continue;
    }
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  }
  return std::nullopt;
}

}  // namespace emecalc

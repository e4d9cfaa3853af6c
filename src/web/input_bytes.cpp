#include "web/input_bytes.h"

#include <unistd.h>

#include <cerrno>

namespace emecalc {

std::optional<Key> InputBytes::NextKey() {
  while (!ended_) {
    std::uint8_t byte = 0;
    const ssize_t got = read(fd_, &byte, 1);
    if (got == 1) return KeyOfInputByte(byte);
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  }
  return std::nullopt;
}

}  // namespace emecalc

#pragma once

#include <string_view>

namespace emecalc {

// Writes all the bytes to the descriptor, going on after interruptions and partial writes.
// False when a write failed; errno then tells why (EPIPE: the reader has gone away).
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

}  // namespace emecalc

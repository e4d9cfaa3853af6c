#pragma once

#include <string_view>

namespace emecalc {

// Writes all the bytes to the descriptor, going on after interruptions and partial writes.
// False when a write failed; errno then tells why (EPIPE: the reader has gone away). A write
// that takes no byte and gives no reason is a failure too (EIO), never retried.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

// Writes a message, usually to standard error, where a failure has nowhere left to be told.
void WriteMessage(int fd, std::string_view message);

}  // namespace emecalc

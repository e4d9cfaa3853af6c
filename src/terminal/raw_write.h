#pragma once

#include <string_view>

namespace emecalc {

// Writes all the bytes to the descriptor, going on after interruptions and partial writes.
// A reader that has gone away is not an error of the program: the rest is dropped.
void WriteAll(int fd, std::string_view bytes);

}  // namespace emecalc

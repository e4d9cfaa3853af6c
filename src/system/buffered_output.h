#pragma once

#include <string>
#include <string_view>

namespace emecalc {

// Output to a file descriptor, gathered and written in large pieces. After a failed write
// nothing more is written and error holds the errno of the failure.
struct BufferedOutput {
  int fd = -1;
  std::string pending;  // written by the next Flush
  int error = 0;        // 0 while every write has succeeded
};

// Adds text, writing out what is pending once it has grown large.
void Write(BufferedOutput& output, std::string_view text);

// Writes out what is pending once it has grown large: for a caller that appends its text to
// pending itself.
void FlushIfLarge(BufferedOutput& output);

// Writes everything pending; false when this or an earlier write failed.
bool Flush(BufferedOutput& output);

}  // namespace emecalc

#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace emecalc::e2e {

// Everything that can still be read from a descriptor, up to its end.
inline std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

// Standard error of a program on a terminal, collected apart from the terminal.
struct ErrorPipe {
  ErrorPipe() { EXPECT_EQ(pipe(fds), 0); }
  ~ErrorPipe() {
    if (fds[0] >= 0) close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  ErrorPipe(const ErrorPipe&) = delete;
  ErrorPipe& operator=(const ErrorPipe&) = delete;
  // Everything written, once the program has ended.
  std::string Text() {
    close(fds[1]);
    fds[1] = -1;
    return ReadToEnd(fds[0]);
  }
  int fds[2] = {-1, -1};
};

}  // namespace emecalc::e2e

#include "terminal/output_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace emecalc {
namespace {

// Marks a descriptor close-on-exec; false when that fails.
bool CloseOnExec(int fd) {
  const int flags = fcntl(fd, F_GETFD);
  return flags != -1 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) != -1;
}

// Reads the pipe to its end; false on a read error.
bool ReadToTheEnd(int from, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return got == 0;
    }
  }
}

}  // namespace

std::optional<std::string> CaptureOutput(int fd, const std::function<void()>& send) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  const bool marked = CloseOnExec(pipe_fds[0]) && CloseOnExec(pipe_fds[1]);
  std::string captured;
  bool read_all = false;
  std::thread reader(
      [&captured, &read_all, from = pipe_fds[0]] { read_all = ReadToTheEnd(from, captured); });
  bool sent = false;
  bool restored = true;
  const int saved = dup(fd);
  if (saved >= 0) {
    if (dup2(pipe_fds[1], fd) >= 0) {
      send();
      sent = true;
      restored = dup2(saved, fd) >= 0;
    }
    close(saved);
  }
  close(pipe_fds[1]);
  // Still pointing into the pipe, the descriptor would keep the reader waiting for ever.
  if (!restored) close(fd);
  reader.join();
  close(pipe_fds[0]);
  if (!marked || !sent || !restored || !read_all) return std::nullopt;
  return captured;
}

}  // namespace emecalc

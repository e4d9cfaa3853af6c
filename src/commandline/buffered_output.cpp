/*
 * Gathers output in pending and writes it out at 64 KiB or on Flush. The first errno stays in
 * error; from then on each flush discards its text unwritten. WriteAll bypasses the buffer, so a
 * caller mixing both flushes first to keep their order.
 */
#include "commandline/buffered_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace emecalc {
namespace {

constexpr std::size_t kWriteSize = std::size_t{64} * 1024;

// Writes the text whole; the errno of the failure, or 0.
int WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: after 3 of 10 bytes, the loop goes on with the other 7.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

void Write(BufferedOutput& output, std::string_view text) {
  output.pending += text;
  if (output.pending.size() >= kWriteSize) Flush(output);
}

bool Flush(BufferedOutput& output) {
  if (output.error == 0) output.error = WriteWhole(output.fd, output.pending);
  output.pending.clear();
  return output.error == 0;
}

bool WriteAll(int fd, std::string_view text) { return WriteWhole(fd, text) == 0; }

}  // namespace emecalc

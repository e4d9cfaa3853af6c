#include "system/checked_write.h"

#include <unistd.h>

#include <cerrno>

#include "system/signals.h"

namespace emecalc {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const int interrupts_before = InterruptsSoFar();
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      // A SIGTERM, SIGHUP or SIGINT broke into a write that was blocked.
      EndOnTermination(interrupts_before);
      continue;
    }
    if (written < 0) return false;
    if (written == 0) {  // no progress and no reason: taken as an I/O error
      errno = EIO;
      return false;
    }
    // A write cut short on a blocking descriptor was interrupted by a signal too.
    if (static_cast<std::size_t>(written) < bytes.size()) EndOnTermination(interrupts_before);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace emecalc

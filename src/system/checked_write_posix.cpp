#include "system/checked_write.h"

#include <unistd.h>

#include <cerrno>

#include "system/signals.h"

namespace emecalc {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      EndOnTermination();  // a SIGTERM or SIGHUP broke into a write that was blocked
      continue;
    }
    if (written < 0) return false;
    if (written == 0) {  // no progress and no reason: taken as an I/O error
      errno = EIO;
      return false;
    }
    // A write cut short on a blocking descriptor was interrupted by a signal too.
    if (static_cast<std::size_t>(written) < bytes.size()) EndOnTermination();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace emecalc

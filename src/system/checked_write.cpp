#include "system/checked_write.h"

#include <unistd.h>

#include <cerrno>

namespace emecalc {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {  // no progress and no reason: taken as an I/O error
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void WriteMessage(int fd, std::string_view message) {
  [[maybe_unused]] const bool written = WriteAll(fd, message);
}

}  // namespace emecalc

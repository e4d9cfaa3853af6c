/*
 * Reads files through the C runtime's descriptor calls, evening out where they differ from POSIX.
 */
#include "system/file_input.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace emecalc {

int OpenFileToRead(const std::string& name) {
  const int fd = _open(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  // A folder fails with EACCES, as a forbidden file does; _stat64 tells them apart.
  if (fd < 0 && errno == EACCES) {
    struct _stat64 status {};
    if (_stat64(name.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR)
      errno = EISDIR;
  }
  return fd;
}

long ReadBytes(int fd, char* into, std::size_t size) {
  // _read returns an int, so a larger request is cut to INT_MAX.
  const auto count = static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
  return _read(fd, into, count);
}

void CloseFile(int fd) { _close(fd); }

}  // namespace emecalc

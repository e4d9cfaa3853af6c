#include "system/checked_write.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace emecalc {
namespace {

// The errno of a failed WriteFile, in the terms the program's messages and ends use on every
// platform. A pipe whose reader has gone away reports one of three codes, which the C runtime
// would mostly turn into EINVAL; all three are EPIPE here.
int ErrnoOfFailedWrite(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:  // the pipe is being closed
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

}  // namespace

// Straight to the descriptor's handle with WriteFile: the descriptors are in binary mode, so the
// C runtime would add nothing but its own reading of the error codes.
bool WriteAll(int fd, std::string_view bytes) {
  const std::intptr_t os_handle = _get_osfhandle(fd);
  if (os_handle == -1 || os_handle == -2) {  // not open, or a standard one without a handle
    errno = EBADF;
    return false;
  }
  // The C runtime keeps the handle as an integer.
  const HANDLE handle = reinterpret_cast<HANDLE>(os_handle);  // NOLINT(performance-no-int-to-ptr)
  constexpr std::size_t kLargestPiece = std::size_t{1} << 30;
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), piece, &written, nullptr) == 0) {
      errno = ErrnoOfFailedWrite(GetLastError());
      return false;
    }
    if (written == 0) {  // no progress and no reason: taken as an I/O error
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace emecalc

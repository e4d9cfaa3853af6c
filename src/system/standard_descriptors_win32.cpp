#include "system/standard_descriptors.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <string_view>

#include "system/checked_write.h"

namespace emecalc {
namespace {

// A standard descriptor the process was started without has no handle (-2), or none at all.
bool HasHandle(int fd) {
  const std::intptr_t handle = _get_osfhandle(fd);
  return handle != -1 && handle != -2;
}

// Standard error may be NUL by now; there is no other place to report to.
void Report(std::string_view message) { WriteMessage(2, message); }

}  // namespace

// Also puts the three in binary mode: the C runtime would otherwise write a carriage return
// before every line feed and stop reading at a Ctrl-Z. Output lines end in a line feed alone,
// as on every other platform, and input lines in either end, which the readers take.
bool OpenStandardDescriptors() {
  bool output_closed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (!HasHandle(fd)) {
      if (fd == 1) output_closed = true;
      const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
      const bool moved = opened >= 0 && (opened == fd || _dup2(opened, fd) == 0);
      if (opened >= 0 && opened != fd) _close(opened);
      if (!moved) {
        Report("emecalc: a standard descriptor is closed and NUL cannot be opened\n");
        return false;
      }
    }
    _setmode(fd, _O_BINARY);
  }
  if (output_closed) {
    Report("emecalc: standard output is closed\n");
    return false;
  }
  return true;
}

}  // namespace emecalc

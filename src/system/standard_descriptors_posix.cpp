#include "system/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "system/checked_write.h"

namespace emecalc {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Standard error may be /dev/null by now; there is no other place to report to.
void Report(std::string_view message) { WriteMessage(STDERR_FILENO, message); }

}  // namespace

bool OpenStandardDescriptors() {
  bool output_closed = false;
  // In order, so that each open takes the lowest free number: the one that was closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (IsOpen(fd)) continue;
    if (fd == STDOUT_FILENO) output_closed = true;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      Report("emecalc: a standard descriptor is closed and /dev/null cannot be opened\n");
      return false;
    }
  }
  if (output_closed) {
    ReportClosedOutput();
    return false;
  }
  return true;
}

void ReportClosedOutput() { Report("emecalc: standard output is closed\n"); }

}  // namespace emecalc

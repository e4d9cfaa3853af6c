#include <unistd.h>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

namespace emecalc {

// The screens draw on a terminal through terminfo, which a Windows console is not: the program
// says so in one line and names what a Windows user has instead.
int RunScreens() {
  WriteMessage(STDERR_FILENO,
               "emecalc: the screens need a terminal, which this Windows build lacks; use "
               "'emecalc --solve' (see 'emecalc --help') or the web page (README.md)\n");
  return kExitUsage;
}

}  // namespace emecalc

#include "system/write_failure.h"

#include <cstdlib>

#include "runtime/program_exit.h"

namespace emecalc {

// Windows has no signal for it: the program ends quietly with the status a POSIX shell shows
// for a program that SIGPIPE ended.
void EndByBrokenPipe() { std::_Exit(kExitOnBrokenPipe); }

}  // namespace emecalc

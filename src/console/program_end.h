#pragma once

#include "console/console.h"
#include "runtime/program_exit.h"

namespace emecalc {

// The normal end: hides the key label line, shows the cursor in its start-up shape, hands
// the terminal back, and ends the process with the status (raises ProgramEnd).
[[noreturn]] void EndProgram(Console& console, int status);

}  // namespace emecalc

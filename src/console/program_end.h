#pragma once

#include "console/console.h"

namespace emecalc {

// Carries the exit status from EndProgram up to the top of the program, which returns it.
struct ProgramEnd {
  int status;
};

// Raised by a key source when the process is told to end from outside (SIGTERM, SIGHUP);
// the top of the program ends through EndProgram with this status.
struct TerminationRequested {
  int status;
};

// The normal end: hides the key label line, shows the cursor in its start-up shape, hands
// the terminal back, and ends the process with the status (raises ProgramEnd).
[[noreturn]] void EndProgram(Console& console, int status);

}  // namespace emecalc

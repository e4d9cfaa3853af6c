#pragma once

#include "console/console.h"
#include "runtime/program_exit.h"
#include "runtime/run_time_error.h"

namespace emecalc {

// Writes the one-line report below the cursor's row, then ends through EndProcedure (status 1).
[[noreturn]] void FatalError(Console& console, RunTimeError error, FailureLocation location);

// Discards keys typed ahead, writes "*Break*" at the cursor, ends through EndProcedure (130).
[[noreturn]] void EndOnBreak(Console& console);

// The pause for a key when both standard input and output are the console, then EndProgram.
// Its line ends and prompt scroll rows 1 to last_row: the whole screen after the fatal report,
// the scrolling area after "*Break*".
[[noreturn]] void EndProcedure(Console& console, int status, int last_row);

}  // namespace emecalc

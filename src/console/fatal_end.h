#pragma once

#include "console/console.h"

namespace emecalc {

// Writes the one-line report of a failure below the cursor's row, then the pause of
// EndProcedure.
Task<> ReportFailure(Console& console, RunTimeFailure failure);

// Discards keys typed ahead, writes "*Break*" at the cursor, then the pause of EndProcedure.
Task<> ReportBreak(Console& console);

// The pause for a key when both standard input and output are the console. Its line ends and
// prompt scroll rows 1 to last_row: the whole screen after the fatal report, the scrolling
// area after "*Break*".
Task<> EndProcedure(Console& console, int last_row);

// The end the dialogue takes for an ending: the report of a failure or of a break and its pause,
// then EndProgram with the ending's status. Gives the ending the program ended with: this one,
// or one that met the report's pause (a signal).
Task<Ending> EndOn(Console& console, Ending ending);

}  // namespace emecalc

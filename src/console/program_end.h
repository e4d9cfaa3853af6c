#pragma once

#include "console/console.h"

namespace emecalc {

// The end of the program on the console: hides the key label line, shows the cursor in its
// start-up shape, shows the screen a last time and hands the display back. Returns the status.
int EndProgram(Console& console, int status);

}  // namespace emecalc

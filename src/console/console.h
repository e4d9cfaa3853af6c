#pragma once

#include "console/console_state.h"
#include "console/display.h"
#include "console/key_source.h"

namespace emecalc {

// The console as the program's operations see it: its state and its two seams.
struct Console {
  ConsoleState state;
  KeySource& keys;
  Display& display;
};

}  // namespace emecalc

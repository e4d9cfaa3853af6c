#pragma once

#include <string>

#include "console/console.h"

namespace emecalc {

inline constexpr std::size_t kMaxLineLength = 255;

// Takes one line from the keyboard with the line editor, echoing it from the cursor, until
// Enter. Ctrl-C or Ctrl-Break raise BreakRequested with the cursor after the typed text; the
// end of redirected input raises RunTimeFailure "Input past end of file" likewise.
std::string EditLine(Console& console);

}  // namespace emecalc

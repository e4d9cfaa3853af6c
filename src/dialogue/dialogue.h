#pragma once

#include <cstdint>

#include "console/console.h"

namespace emecalc {

// The program: the introduction once, then runs of entry, solving and results until the
// closing question is not answered Y. Its front-end's loop runs it; it gives the ending it
// took, shown and with the display handed back (ExitStatus gives its status).
Task<Ending> RunDialogue(Console& console);

// The attribute of the results line that shows the solved value (blinking yellow on cyan).
std::uint8_t SolvedValueAttribute();

}  // namespace emecalc

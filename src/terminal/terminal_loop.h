#pragma once

#include <functional>

#include "console/console.h"
#include "terminal/terminal.h"

namespace emecalc {

// Sees every key as it is queued for the dialogue (a test build's crash seam); may be empty.
using KeyWatch = std::function<void(Key)>;

// The terminal front-end's one loop. Each turn takes the signals that have arrived (the end,
// a hang-up, job control, a resize), reads what the keyboard or redirected input has (the
// keyboard's bytes decoded into keys, a byte of redirected input only when the dialogue asks
// for a key), resumes the dialogue when what it waits for is there (a key, the end of the
// input, the end of a pause), and presents the screen; then it waits, without spinning, in one
// poll for the next of these (during a timed pause it sleeps, reading nothing, until the pause
// is over or a signal arrives). Returns the dialogue's exit status, once the dialogue is over;
// after an unreadable standard input, its message on standard error and status 1.
int RunOnTerminal(Terminal& terminal, Console& console, Task<Ending> dialogue,
                  const KeyWatch& watch = {});

}  // namespace emecalc

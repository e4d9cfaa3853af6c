#pragma once

#include <chrono>

#include "console/console_state.h"
#include "console/display.h"
#include "console/key_queue.h"
#include "console/task.h"

namespace emecalc {

// What the dialogue waits for while it is suspended, as its front-end's loop reads it.
enum class Awaiting {
  Nothing,  // it runs, or it is over
  Key,      // a key in the queue, or the end of the input
  Pause,    // the end of a pause of a fixed length
};

struct ConsoleWait {
  Awaiting what = Awaiting::Nothing;
  std::chrono::milliseconds pause{0};        // the length of the pause
  task_detail::PromiseBase* task = nullptr;  // the task that waits
};

// The console as the program's operations see it: its state, the keys that have arrived,
// the display it is shown on, and what it waits for.
struct Console {
  ConsoleState state;
  KeyQueue keys;
  Display& display;
  ConsoleWait wait{};
};

// For the front-end's loop: true when what the dialogue waits for is there (a key, or the end
// of the input), or its pause is over (pause_over).
bool WaitIsOver(const Console& console, bool pause_over);

// For the front-end's loop: resumes the waiting dialogue; it runs until it waits again or is over.
void ResumeWait(Console& console);

// For the front-end's loop: ends the waiting dialogue with an ending from outside (SIGTERM,
// SIGHUP), as if its wait had met it.
void EndWait(Console& console, const Ending& ending);

}  // namespace emecalc

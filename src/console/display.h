#pragma once

#include "console/console_state.h"

namespace emecalc {

// Where the screen model is shown: the real terminal, a transcript, or a test's recorder.
// Only the console calls it.
class Display {
 public:
  virtual ~Display() = default;
  // Makes the display show the screen model and the cursor (place, visibility, shape) as they
  // stand. The front-end's loop calls it once a turn, when the dialogue waits, and the end
  // once more; only changes need be sent.
  virtual void Present(const ConsoleState& state) = 0;
  // Sounds the bell.
  virtual void Bell() = 0;
  // Called just before the screen is cleared, with the screen as it stands.
  virtual void BeforeClear(const ConsoleState& state) = 0;
  // True when the screen is shown (the terminal, the page); false for a text transcript.
  virtual bool ShowsScreen() const = 0;
  // Hands the terminal back at the end of the program; what was drawn stays on it.
  virtual void End(const ConsoleState& state) = 0;
};

}  // namespace emecalc

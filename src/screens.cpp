#include <optional>

#include "dialogue/dialogue.h"
#include "runtime/program_exit.h"
#include "system/crash_rescue.h"
#include "system/escaped_exception.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "terminal/terminal.h"
#include "terminal/terminal_loop.h"

namespace emecalc {

#ifdef EMECALC_TEST_SEAMS
// Only in the test build of tests/e2e, never in the installed program: the keys that crash
// the program on request.
KeyWatch TestSeams();
#endif

namespace {

// Hands the terminal back when an exception has escaped the dialogue, as at any end.
void HandBack(Console& console) {
  try {
    console.state.cursor_visible = true;
    console.state.cursor_shape = CursorShape::Underline;
    console.display.Present(console.state);
    console.display.End(console.state);
  } catch (...) {
    RescueTerminal();  // handing back failed as well: the modes and the cursor at least
  }
}

// Runs the dialogue in the terminal's loop and hands the terminal back on every end, also when
// an exception escapes the dialogue (a report on standard error, status 1).
int RunDialogueToItsEnd(Terminal& terminal, const KeyWatch& watch) {
  Console console{{}, {}, *terminal.display};
  try {
    return RunOnTerminal(terminal, console, RunDialogue(console), watch);
  } catch (...) {
    return EndOnEscapedException([&console] { HandBack(console); });
  }
}

// The whole program: makes sure the standard descriptors are open, takes the terminal over and
// runs the dialogue. A failure while the terminal is being taken over (out of memory) hands
// back what was taken so far; a crash hands it back through the crash rescue.
int RunProgram(const KeyWatch& watch) {
  if (!OpenStandardDescriptors()) return kExitFatal;
  CatchCrashes();
  IgnoreFileSizeSignal();
  ArmRescueOfFoundModes();
  try {
    std::optional<Terminal> terminal = OpenTerminal();
    if (!terminal) return kExitFatal;
    return RunDialogueToItsEnd(*terminal, watch);
  } catch (...) {
    return EndOnEscapedException([] { RescueTerminal(); });
  }
}

}  // namespace

int RunScreens() {
#ifdef EMECALC_TEST_SEAMS
  return RunProgram(TestSeams());
#else
  return RunProgram({});
#endif
}

}  // namespace emecalc

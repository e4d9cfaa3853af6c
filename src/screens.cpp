#include <functional>
#include <memory>
#include <optional>

#include "console/key_source.h"
#include "dialogue/dialogue.h"
#include "runtime/program_exit.h"
#include "system/crash_rescue.h"
#include "system/escaped_exception.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "terminal/terminal.h"

namespace emecalc {

// Puts a key source of a test build's own between the terminal's keys and the console.
using KeySourceWrapper = std::function<std::unique_ptr<KeySource>(KeySource& terminal_keys)>;

#ifdef EMECALC_TEST_SEAMS
// Only in the test build of tests/e2e, never in the installed program: the keys that crash
// the program on request.
KeySourceWrapper TestSeams();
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

// Runs the dialogue and hands the terminal back on every end, also when an exception escapes
// the dialogue (a report on standard error, status 1).
int RunDialogueToItsEnd(Terminal& terminal, const KeySourceWrapper& wrap_keys) {
  std::unique_ptr<KeySource> wrapped = wrap_keys ? wrap_keys(*terminal.keys) : nullptr;
  Console console{{}, wrapped ? *wrapped : *terminal.keys, *terminal.display};
  try {
    return RunDialogue(console);
  } catch (...) {
    return EndOnEscapedException([&console] { HandBack(console); });
  }
}

// The whole program: makes sure the standard descriptors are open, takes the terminal over and
// runs the dialogue. A failure while the terminal is being taken over (out of memory) hands
// back what was taken so far; a crash hands it back through the crash rescue.
int RunProgram(const KeySourceWrapper& wrap_keys) {
  if (!OpenStandardDescriptors()) return kExitFatal;
  CatchCrashes();
  IgnoreFileSizeSignal();
  ArmRescueOfFoundModes();
  try {
    std::optional<Terminal> terminal = OpenTerminal();
    if (!terminal) return kExitFatal;
    return RunDialogueToItsEnd(*terminal, wrap_keys);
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

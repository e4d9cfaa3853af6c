#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "console/key_source.h"
#include "dialogue/dialogue.h"
#include "runtime/program_exit.h"
#include "system/byte_input.h"
#include "system/crash_rescue.h"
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

// The report of another exception that escaped, once the terminal is back.
int ReportUnexpectedFailure(const char* what) {
  std::fprintf(stderr, "emecalc: ended by an unexpected failure: %s\n", what);
  return kExitFatal;
}

// The end of the exception being handled, one that escaped the dialogue or the taking over of
// the terminal: hand_back gives the terminal back, then one line on standard error says why.
// hand_back is a template parameter, so that nothing is allocated on the way out of memory.
template <typename HandBackTerminal>
int EndOnEscapedException(const HandBackTerminal& hand_back) {
  hand_back();
  try {
    // Called only from a catch block, so there is an exception to throw again.
    // cppcheck-suppress rethrowNoCurrentException
    throw;
  } catch (const InputUnreadable& failure) {
    return ReportUnreadableInput(failure);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return kExitFatal;
  } catch (const std::exception& failure) {
    return ReportUnexpectedFailure(failure.what());
  } catch (...) {
    return ReportUnexpectedFailure("an exception of unknown type");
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

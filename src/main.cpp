#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <optional>

#include "commandline/command_line.h"
#include "commandline/run_command_line.h"
#include "dialogue/dialogue.h"
#include "runtime/program_exit.h"
#include "system/crash_rescue.h"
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
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return kExitFatal;
  } catch (const std::exception& failure) {
    return ReportUnexpectedFailure(failure.what());
  } catch (...) {
    return ReportUnexpectedFailure("an exception of unknown type");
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

// The command line's forms; nothing when the arguments ask for the screens. Out of memory, and
// any other exception that escapes, ends each form as it ends the screens: one line on
// standard error, status 1. The crash handlers catch the end for want of memory where no
// exception can be thrown (the runtime had no room for one) or one reaches a noexcept
// boundary; with no terminal armed they rescue nothing.
std::optional<int> RunCommandLineForm(int argc, char* argv[]) {
  CatchCrashes();
  try {
    const CommandLine command = ParseCommandLine(argc, argv);
    if (command.form == ProgramForm::Dialogue) return std::nullopt;
    if (!OpenStandardDescriptors()) return kExitFatal;
    IgnoreFileSizeSignal();
    return RunCommandLine(command, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
  } catch (...) {
    return EndOnEscapedException([] {});  // no terminal to hand back
  }
}

}  // namespace
}  // namespace emecalc

// With arguments the program is a command-line solver; without any (or with "--" alone) it
// shows the interactive screens.
int main(int argc, char* argv[]) {
  if (argc > 1) {
    if (const std::optional<int> status = emecalc::RunCommandLineForm(argc, argv)) return *status;
  }
#ifdef EMECALC_TEST_SEAMS
  return emecalc::RunProgram(emecalc::TestSeams());
#else
  return emecalc::RunProgram({});
#endif
}

#include <unistd.h>

#include <optional>

#include "commandline/command_line.h"
#include "commandline/run_command_line.h"
#include "runtime/program_exit.h"
#include "system/crash_end.h"
#include "system/escaped_exception.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"

namespace emecalc {

// The interactive screens of a program started without arguments, to their end; the exit
// status. The terminal's screens (screens.cpp), or on Windows, which has no terminal for them,
// one line that says so (screens_win32.cpp).
int RunScreens();

namespace {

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
    PrepareCommandLineSignals();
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
  return emecalc::RunScreens();
}

#include <unistd.h>

#include "commandline/command_line.h"
#include "commandline/run_command_line.h"
#include "runtime/program_exit.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"

namespace emecalc {

// The interactive screens of a program started without arguments, to their end; the exit
// status. The terminal's screens (screens.cpp), or on Windows, which has no terminal for them,
// one line that says so (screens_win32.cpp).
int RunScreens();

}  // namespace emecalc

// With arguments the program is a command-line solver; without any (or with "--" alone) it
// shows the interactive screens.
int main(int argc, char* argv[]) {
  if (argc > 1) {
    const emecalc::CommandLine command = emecalc::ParseCommandLine(argc, argv);
    if (command.form != emecalc::ProgramForm::Dialogue) {
      if (!emecalc::OpenStandardDescriptors()) return emecalc::kExitFatal;
      emecalc::PrepareCommandLineSignals();
      return emecalc::RunCommandLine(command, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    }
  }
  return emecalc::RunScreens();
}

#include "commandline/command_line.h"
#include "commandline/run_command_line.h"
#include "dialogue/dialogue.h"
#include "terminal/terminal.h"

// With arguments the program is a command-line solver; without any (or with "--" alone) it
// shows the interactive screens.
int main(int argc, char* argv[]) {
  if (argc > 1) {
    const emecalc::CommandLine command = emecalc::ParseCommandLine(argc, argv);
    if (command.form != emecalc::ProgramForm::Dialogue)
      return emecalc::RunCommandLine(command, 0, 1, 2);
  }
  auto terminal = emecalc::OpenTerminal();
  if (!terminal) return 1;
  emecalc::Console console{{}, *terminal->keys, *terminal->display};
  return emecalc::RunDialogue(console);
}

#include "dialogue/dialogue.h"
#include "terminal/terminal.h"

int main() {
  auto terminal = emecalc::OpenTerminal();
  if (!terminal) return 1;
  emecalc::Console console{{}, *terminal->keys, *terminal->display};
  return emecalc::RunDialogue(console);
}

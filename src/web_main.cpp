// The program in a web page: the page's screen and keys behind the console.
#include "dialogue/dialogue.h"
#include "web/page_display.h"
#include "web/page_keys.h"

int main() {
  emecalc::PageDisplay display{emecalc::SolvedValueAttribute()};
  emecalc::PageKeys keys;
  emecalc::Console console{{}, keys, display};
  return emecalc::RunDialogue(console);
}

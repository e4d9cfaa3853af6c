// The program in a web page: the page's screen and keys behind the console. main starts the
// dialogue and returns to the browser, whose events (keys, the pause's timer) resume it.
#include <emscripten.h>

#include "dialogue/dialogue.h"
#include "web/page_calls.h"
#include "web/page_loop.h"

namespace {

// The one program of the page, for the page's calls; it lives as long as the page.
emecalc::PageProgram* page_program = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void emecalc_page_key(int packed, int more) {
  if (page_program == nullptr) return;
  emecalc::PutPageKey(*page_program,
                      emecalc::Key{static_cast<std::uint8_t>(packed & 0xFF),
                                   static_cast<std::uint8_t>(packed >> 8)},
                      more != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void emecalc_page_pause_over() {
  if (page_program != nullptr) emecalc::EndPagePause(*page_program);
}

int main() {
  page_program = new emecalc::PageProgram(emecalc::SolvedValueAttribute());
  emecalc::StartPage(*page_program, emecalc::RunDialogue(page_program->console));
  emecalc_page_listen();
  return 0;
}

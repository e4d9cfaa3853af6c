#include "web/page_loop.h"

#include "web/page_calls.h"

namespace emecalc {
namespace {

bool Over(const PageProgram& program) { return !program.dialogue || program.dialogue->Over(); }

// The end of a turn: a pause becomes the page's timer, keys dropped as typed ahead tell the
// page to drop those still on their way, and the screen is shown as it stands.
void EndTurn(PageProgram& program) {
  Console& console = program.console;
  if (Over(program)) return;  // the end has shown the screen a last time
  if (console.wait.what == Awaiting::Pause)
    emecalc_page_pause(static_cast<int>(console.wait.pause.count()));
  if (console.keys.dropped != program.dropped_seen) {
    program.dropped_seen = console.keys.dropped;
    emecalc_page_discard_keys();
  }
  program.display.Present(console.state);
}

}  // namespace

void StartPage(PageProgram& program, Task<Ending> dialogue) {
  program.dialogue.emplace(std::move(dialogue));
  program.dialogue->Start();
  EndTurn(program);
}

void PutPageKey(PageProgram& program, Key key, bool more_follow) {
  if (Over(program)) return;
  program.console.keys.keys.push_back(key);
  if (more_follow) return;
  if (program.console.wait.what != Awaiting::Key) return;  // it waits for the pause to end
  ResumeWait(program.console);
  EndTurn(program);
}

void EndPagePause(PageProgram& program) {
  if (Over(program) || program.console.wait.what != Awaiting::Pause) return;
  ResumeWait(program.console);
  EndTurn(program);
}

}  // namespace emecalc

// The web build's core under node: bytes in on standard input, the transcript out on
// standard output, and the exit statuses of the native program with both redirected.
#include <unistd.h>

#include <cstdlib>

#include "dialogue/dialogue.h"
#include "system/byte_input.h"
#include "system/signals.h"
#include "web/input_bytes.h"
#include "web/transcript_output.h"

namespace {

int RunNodeEntry() {
  emecalc::CatchSignals(false);
  emecalc::TranscriptOutput display(STDOUT_FILENO);
  emecalc::InputBytes keys(STDIN_FILENO);
  emecalc::Console console{{}, keys, display};
  try {
    return emecalc::RunDialogue(console);
  } catch (const emecalc::InputUnreadable& failure) {
    display.End(console.state);
    return emecalc::ReportUnreadableInput(failure);
  }
}

}  // namespace

// Its reads wait through Asyncify, so main has long returned to node when the dialogue ends:
// the status goes to node through exit.
int main() { std::exit(RunNodeEntry()); }

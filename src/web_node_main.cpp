// The web build's core under node: bytes in on standard input, the transcript out on
// standard output, and the exit statuses of the native program with both redirected. main
// starts the dialogue and returns to node, whose events (a piece of input, a signal) resume it.
#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>

#include "dialogue/dialogue.h"
#include "runtime/program_exit.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "web/node_loop.h"

// node_library.js: reads the next piece of standard input into `into` (at most `room` bytes)
// and hands it to emecalc_node_input; until then a SIGINT, SIGTERM or SIGHUP calls
// emecalc_node_signal.
extern "C" void emecalc_node_read(std::uint8_t* into, int room);
// node_library.js: 1 when standard output was closed as node received it, else 0.
extern "C" int emecalc_node_output_closed();

namespace {

// The one program of the node entry, for node's calls; it lives until the process ends.
emecalc::NodeProgram* node_program = nullptr;

// Ends the process with the dialogue's status once it is over; else asks node for more input.
void AfterTurn(bool over) {
  if (over) std::exit(emecalc::NodeExitStatus(*node_program));
  emecalc_node_read(node_program->piece.data(), static_cast<int>(node_program->piece.size()));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void emecalc_node_input(int size) {
  emecalc::PutNodeInput(*node_program, size);
  AfterTurn(emecalc::RunNodeTurn(*node_program));
}

// A signal has been raised in the program (its handler noted it): a turn takes it.
extern "C" EMSCRIPTEN_KEEPALIVE void emecalc_node_signal() {
  AfterTurn(emecalc::RunNodeTurn(*node_program));
}

int main() {
  // As the native program, which finds the descriptor closed (OpenStandardDescriptors): node
  // has put /dev/null in its place before the program runs.
  if (emecalc_node_output_closed() != 0) {
    emecalc::ReportClosedOutput();
    std::exit(emecalc::kExitFatal);
  }
  emecalc::CatchSignals(false);
  node_program = new emecalc::NodeProgram(STDOUT_FILENO);
  emecalc::StartNode(*node_program, emecalc::RunDialogue(node_program->console));
  AfterTurn(emecalc::RunNodeTurn(*node_program));
  emscripten_exit_with_live_runtime();
}

#include "web/node_loop.h"

#include <utility>

#include "redirected/redirected_keys.h"
#include "system/signals.h"

namespace emecalc {
namespace {

bool Over(const NodeProgram& program) { return !program.dialogue || program.dialogue->Over(); }

// True while bytes that have arrived, or the end, are still to be read.
bool HasBytes(const ByteInput& input) {
  return HoldsBytes(input) || input.arrived_taken < input.arrived.size() || input.arrived_end;
}

bool WantsKey(const NodeProgram& program) {
  return program.console.wait.what == Awaiting::Key && program.console.keys.keys.empty();
}

}  // namespace

void StartNode(NodeProgram& program, Task<Ending> dialogue) {
  program.console.keys.typed = false;
  program.input.fd = -1;  // its bytes arrive from node_library.js
  program.dialogue.emplace(std::move(dialogue));
  program.dialogue->Start();
}

void PutNodeInput(NodeProgram& program, int size) {
  ByteInput& input = program.input;
  // What the dialogue has taken of the earlier pieces is not kept.
  input.arrived.erase(input.arrived.begin(),
                      input.arrived.begin() + static_cast<std::ptrdiff_t>(input.arrived_taken));
  input.arrived_taken = 0;
  if (size > 0) {
    input.arrived.insert(input.arrived.end(), program.piece.begin(), program.piece.begin() + size);
  } else {
    input.arrived_end = true;
    if (size < 0) input.failure = InputUnreadable{-size};
  }
}

bool RunNodeTurn(NodeProgram& program) {
  Console& console = program.console;
  while (!Over(program)) {
    const ArrivedSignals arrived = TakeSignals();
    if (arrived.termination_status != 0) {
      EndWait(console, ProgramEnd{arrived.termination_status});
      continue;
    }
    for (int i = 0; i < arrived.interrupts; ++i) console.keys.keys.push_back(kCtrlBreak);
    // The next key from what has arrived; a dropped line feed or a held start takes no key.
    while (WantsKey(program) && !program.input.ended && HasBytes(program.input))
      ReadRedirectedKey(program.input, console.keys);
    if (program.input.failure) {
      EndWait(console, *program.input.failure);
      continue;
    }
    if (!WaitIsOver(console, true)) return false;  // it needs more input
    ResumeWait(console);  // a pause (there is none without a screen) is over at once
  }
  return true;
}

int NodeExitStatus(NodeProgram& program) {
  const Ending ending =
      program.dialogue->EndingOf() ? *program.dialogue->EndingOf() : program.dialogue->Result();
  if (const auto* unreadable = std::get_if<InputUnreadable>(&ending))
    return ReportUnreadableInput(*unreadable);
  return ExitStatus(ending);
}

}  // namespace emecalc

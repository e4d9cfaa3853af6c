#include "web/node_loop.h"

#include <utility>

#include "redirected/redirected_keys.h"
#include "system/signals.h"

namespace emecalc {
namespace {

bool Over(const NodeProgram& program) { return !program.dialogue || program.dialogue->Over(); }

bool WantsKey(const NodeProgram& program) {
  return program.console.wait.what == Awaiting::Key && program.console.keys.keys.empty();
}

}  // namespace

void StartNode(NodeProgram& program, Task<int> dialogue) {
  program.console.keys.typed = false;
  program.dialogue.emplace(std::move(dialogue));
  program.dialogue->Start();
}

void PutNodeInput(NodeProgram& program, int size) {
  program.taken = 0;
  program.piece_size = 0;
  if (size > 0) {
    program.piece_size = static_cast<std::size_t>(size);
  } else {
    program.input.ended = true;
    if (size < 0) program.input.failure = InputUnreadable{-size};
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
    if (WantsKey(program)) {
      if (program.taken < program.piece_size) {
        program.taken +=
            QueueRedirectedKey(program.input, console.keys, program.piece.data() + program.taken,
                               program.piece_size - program.taken);
      } else if (program.input.failure) {
        EndWait(console, ProgramEnd{kExitFatal});
        continue;
      } else if (program.input.ended) {
        console.keys.ended = true;
      }
    }
    if (!WaitIsOver(console, true)) return false;  // it needs more input
    ResumeWait(console);  // a pause (there is none without a screen) is over at once
  }
  return true;
}

int NodeExitStatus(NodeProgram& program) {
  const std::optional<Ending>& ending = program.dialogue->EndingOf();
  const int status = ending ? ExitStatus(*ending) : program.dialogue->Result();
  if (program.input.failure) return ReportUnreadableInput(*program.input.failure);
  return status;
}

}  // namespace emecalc

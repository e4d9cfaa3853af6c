#include "terminal/terminal_loop.h"

#include <chrono>
#include <optional>

#include "redirected/redirected_keys.h"
#include "system/signals.h"
#include "terminal/escape_decoder.h"

namespace emecalc {
namespace {

using Clock = std::chrono::steady_clock;

struct Loop {
  Terminal& terminal;
  Console& console;
  const KeyWatch& watch;
  std::optional<Clock::time_point> pause_ends;  // while the dialogue pauses
};

bool ScreenHidden(const Loop& loop) {
  return loop.terminal.drawn != nullptr && loop.terminal.drawn->ScreenHidden();
}

// A key for the dialogue. A key typed while the notice of a too small terminal hides the
// screen never reaches the dialogue, which the user cannot see: it is dropped with a beep, so
// that the user hears that typing does nothing. Ctrl-C (and the Ctrl-Break of a SIGINT) still
// gets through, as a Ctrl-Break: it breaks into a line entry and ends the pause after a report,
// as it always does, but at a key pause it types nothing that could move the dialogue on unseen.
void QueueKey(Loop& loop, Key key) {
  if (loop.terminal.keyboard && ScreenHidden(loop)) {
    if (key != CharacterKey(code::kCtrlC) && key != kCtrlBreak) {
      loop.terminal.hold->Bell();
      return;
    }
    key = kCtrlBreak;
  }
  if (loop.watch) loop.watch(key);
  loop.console.keys.keys.push_back(key);
}

// Acts on the signals that have arrived; a SIGINT is a Ctrl-Break.
void TakeArrivedSignals(Loop& loop) {
  const ArrivedSignals arrived = TakeSignals();
  if (arrived.termination_status != 0) {
    EndWait(loop.console, ProgramEnd{arrived.termination_status});
    return;
  }
  TerminalHold* hold = loop.terminal.hold.get();
  bool take_back = arrived.continued;
  if (arrived.stop && hold != nullptr) {
    hold->Suspend();
    StopProcess();
    take_back = true;  // taken back even where the stop could not stop the process
  }
  if (take_back && hold != nullptr) {
    hold->Resume();  // taking back draws everything again at the terminal's size
    if (loop.terminal.drawn != nullptr) loop.terminal.drawn->Redraw();
  } else if (arrived.resized && loop.terminal.drawn != nullptr) {
    loop.terminal.drawn->Resize();
  }
  for (int i = 0; i < arrived.interrupts; ++i) QueueKey(loop, kCtrlBreak);
}

bool WantsKey(const Loop& loop) {
  return loop.console.wait.what == Awaiting::Key && loop.console.keys.keys.empty();
}

// What the keyboard has sent, decoded; the end of the terminal is a hang-up. Bytes that may
// still grow into a longer key (an Esc, say) wait for the rest: the loop's wait ends when the
// escape delay is over, and the next turn reads them as they stand.
void ReadKeyboard(Loop& loop) {
  TerminalReader& keyboard = *loop.terminal.keyboard;
  keyboard.TakeWaitingBytes();
  if (keyboard.RestWaitMs() >= 0) return;
  DecodedKeys decoded;
  DecodeWaitingReadings(keyboard, keyboard.key_codes(), decoded);
  for (const Key key : decoded.keys) QueueKey(loop, key);
  // Characters the screen cannot hold: not on the screen, a beep each.
  for (int i = 0; i < decoded.unshown_characters; ++i) loop.terminal.hold->Bell();
  if (!keyboard.ended() || !WantsKey(loop)) return;
  if (NoteHangUp()) {
    EndWait(loop.console, ProgramEnd{TerminationStatus()});
  } else {
    loop.console.keys.ended = true;  // under nohup: the end of the input
  }
}

// One byte of redirected input, when the dialogue asks for a key and it is there.
void ReadRedirectedInput(Loop& loop) {
  ByteInput& input = loop.terminal.input;
  if (!WantsKey(loop) || input.ended) return;
  if (!HoldsBytes(input) && WaitForInput(input.fd, 0) == InputWait::NotYet) return;
  ReadRedirectedKey(input, loop.console.keys);
  if (input.failure) EndWait(loop.console, *input.failure);
}

// The descriptor the next wait watches besides the signals; -1 for none.
int WatchedDescriptor(const Loop& loop) {
  if (loop.terminal.keyboard)
    return loop.terminal.keyboard->ended() ? -1 : loop.terminal.keyboard->fd();
  return WantsKey(loop) && !loop.terminal.input.ended ? loop.terminal.input.fd : -1;
}

// How long is left of the escape delay of a key begun at the keyboard; -1: none is.
int EscapeWaitMs(const Loop& loop) {
  return loop.terminal.keyboard ? loop.terminal.keyboard->RestWaitMs() : -1;
}

// How long is left of the pause, or of the escape delay when that ends first.
int PauseTimeout(const Loop& loop) {
  int timeout = 0;
  if (loop.pause_ends) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*loop.pause_ends - Clock::now());
    timeout = left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }
  const int escape = EscapeWaitMs(loop);
  return escape >= 0 && escape < timeout ? escape : timeout;
}

// One turn of the loop; false once the dialogue is over.
bool Turn(Loop& loop, const Task<Ending>& dialogue) {
  Console& console = loop.console;
  TakeArrivedSignals(loop);
  if (dialogue.Over()) return false;
  if (loop.terminal.keyboard) {
    ReadKeyboard(loop);
  } else {
    ReadRedirectedInput(loop);
  }
  if (dialogue.Over()) return false;
  const bool pause_over = loop.pause_ends && Clock::now() >= *loop.pause_ends;
  if (WaitIsOver(console, pause_over)) {
    loop.pause_ends.reset();
    ResumeWait(console);
    if (dialogue.Over()) return false;
  }
  if (console.wait.what == Awaiting::Pause && !loop.pause_ends)
    loop.pause_ends = Clock::now() + console.wait.pause;
  // Once a turn, when the dialogue waits: the screen as it stands.
  loop.terminal.display->Present(console.state);
  if (console.wait.what == Awaiting::Pause) {
    SleepForPause(PauseTimeout(loop));
  } else if (!WaitIsOver(console, false) && !HoldsBytes(loop.terminal.input)) {
    WaitForInput(WatchedDescriptor(loop), EscapeWaitMs(loop));
  }
  return true;
}

}  // namespace

int RunOnTerminal(Terminal& terminal, Console& console, Task<Ending> dialogue,
                  const KeyWatch& watch) {
  Loop loop{terminal, console, watch, std::nullopt};
  console.keys.typed = terminal.keyboard.has_value();
  dialogue.Start();
  if (!dialogue.Over()) {
    while (Turn(loop, dialogue)) {
    }
  }
  const Ending ending = dialogue.EndingOf() ? *dialogue.EndingOf() : dialogue.Result();
  if (const auto* unreadable = std::get_if<InputUnreadable>(&ending))
    return ReportUnreadableInput(*unreadable);
  return ExitStatus(ending);
}

}  // namespace emecalc

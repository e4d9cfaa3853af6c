#include "console/keyboard.h"

namespace emecalc {
namespace {

bool InRange(std::uint8_t scan, std::uint8_t first, std::uint8_t last) {
  return scan >= first && scan <= last;
}

// Alt with a letter gives the scan code of the letter's key: the rows Q-P, A-L and Z-M.
bool IsAltLetter(std::uint8_t scan) {
  return InRange(scan, 16, 25) || InRange(scan, 30, 38) || InRange(scan, 44, 50);
}

}  // namespace

bool WaitIsOver(const Console& console, bool pause_over) {
  switch (console.wait.what) {
    case Awaiting::Key:
      return !console.keys.keys.empty() || console.keys.ended;
    case Awaiting::Pause:
      return pause_over;
    case Awaiting::Nothing:
      break;
  }
  return false;
}

void ResumeWait(Console& console) {
  task_detail::PromiseBase* task = console.wait.task;
  console.wait = {};
  if (task == nullptr) return;
  task->runner->next = task->self;
  task_detail::Run(*task->runner);
}

void EndWait(Console& console, const Ending& ending) {
  task_detail::PromiseBase* task = console.wait.task;
  console.wait = {};
  if (task == nullptr) return;
  task_detail::PassEndingUp(*task, ending);
  task_detail::Run(*task->runner);
}

bool IsKnownExtendedKey(std::uint8_t scan) {
  switch (scan) {
    case scan::kUp:
    case scan::kLeft:
    case scan::kRight:
    case scan::kDown:
    case scan::kHome:
    case scan::kEnd:
    case scan::kPageUp:
    case scan::kPageDown:
    case scan::kInsert:
    case scan::kDelete:
    case scan::kCtrlLeft:
    case scan::kCtrlRight:
    case scan::kCtrlEnd:
    case scan::kCtrlPageDown:
    case scan::kCtrlHome:
    case scan::kCtrlPageUp:
    case scan::kShiftTab:
    case scan::kCtrlPrintScreen:
    case scan::kCtrl2:
    case scan::kF11:
    case scan::kF12:
      return true;
    default:
      return InRange(scan, scan::kF1, scan::kF10) || InRange(scan, scan::kShiftF1, scan::kAltF10) ||
             InRange(scan, scan::kShiftF11, scan::kAltF12) ||
             InRange(scan, scan::kAltTopRowFirst, scan::kAltTopRowLast) || IsAltLetter(scan);
  }
}

bool EndsAPause(Key key) {
  if (key.code != 0) return key.code != kDroppedCode;
  // Ctrl-Break (scan code 0) is not in the set and is dropped like any unknown extended key.
  return IsKnownExtendedKey(key.scan);
}

Task<> AwaitPauseKey(Console& console) {
  for (;;) {
    const std::optional<Key> key = co_await NextKey(console);
    if (!key) {
      co_await EndWith(ProgramEnd{kExitNormal});
      co_return;
    }
    // Redirected input: the next byte is the key, whatever it is. A Ctrl-Break (the
    // interrupt, SIGINT, while the input is redirected) is dropped here, as it is from the
    // keyboard. A zero byte is no Ctrl-Break: it arrives as Ctrl-2 (KeyOfInputByte).
    if (!console.keys.typed && *key != kCtrlBreak) co_return;
    if (console.keys.typed && EndsAPause(*key)) co_return;
  }
}

bool IsInteractive(const Console& console) {
  return console.keys.typed && console.display.ShowsScreen();
}

void DiscardTypedAhead(Console& console) {
  // Bytes of a file or pipe are never typed ahead of the program: nothing to drop there.
  if (!console.keys.typed) return;
  console.keys.dropped += console.keys.keys.size();
  console.keys.keys.clear();
}

Task<> AwaitAnyKey(Console& console) { co_await NextKey(console); }

}  // namespace emecalc

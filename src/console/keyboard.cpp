#include "console/keyboard.h"

#include <thread>

#include "console/program_end.h"

namespace emecalc {
namespace {

bool InRange(std::uint8_t scan, std::uint8_t first, std::uint8_t last) {
  return scan >= first && scan <= last;
}

// Alt with a letter gives the scan code of the letter's key: the rows Q-P, A-L and Z-M.
bool IsAltLetter(std::uint8_t scan) {
  return InRange(scan, 16, 25) || InRange(scan, 30, 38) || InRange(scan, 44, 50);
}

// Redirected standard input: the next byte is the key, waiting for it; the end of the input
// is the normal end of the program. A Ctrl-Break (the interrupt, SIGINT, while the input is
// redirected) is dropped here, as KeyText drops it from the keyboard. A zero byte is no
// Ctrl-Break: it arrives as Ctrl-2 (KeyOfInputByte) and gives its byte like any other.
std::string TakeRedirectedByte(Console& console) {
  for (;;) {
    console.display.Present(console.state);
    const std::optional<Key> key = console.keys.NextKey();
    if (!key) EndProgram(console, 0);
    if (*key == kCtrlBreak) continue;
    return std::string(1, static_cast<char>(key->code));
  }
}

}  // namespace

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

std::string KeyText(Key key) {
  if (key.code != 0) {
    if (key.code == kDroppedCode) return {};
    return std::string(1, static_cast<char>(key.code));
  }
  // Ctrl-Break (scan code 0) is not in the set and is dropped like any unknown extended key.
  if (!IsKnownExtendedKey(key.scan)) return {};
  return std::string{'\0', static_cast<char>(key.scan)};
}

std::string PollKey(Console& console) {
  if (!console.keys.IsConsole()) return TakeRedirectedByte(console);
  console.display.Present(console.state);
  if (!console.keys.KeyWaiting()) return {};
  const std::optional<Key> key = console.keys.NextKey();
  if (!key) return {};
  return KeyText(*key);
}

std::string AwaitKey(Console& console) {
  if (!console.keys.IsConsole()) return TakeRedirectedByte(console);
  for (;;) {
    console.display.Present(console.state);
    const std::optional<Key> key = console.keys.NextKey();
    if (!key) EndProgram(console, 0);
    std::string text = KeyText(*key);
    if (!text.empty()) return text;
  }
}

bool IsInteractive(const Console& console) {
  return console.keys.IsConsole() && console.display.IsConsole();
}

void Pause(Console& console, std::chrono::milliseconds duration) {
  console.display.Present(console.state);
  std::this_thread::sleep_for(duration);
}

void DiscardTypedAhead(Console& console) { console.keys.DiscardTypedAhead(); }

void AwaitAnyKey(Console& console) {
  console.display.Present(console.state);
  console.keys.NextKey();
}

}  // namespace emecalc

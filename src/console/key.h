#pragma once

#include <cstdint>

namespace emecalc {

// One key as the PC keyboard gives it: a character code, or code 0 and a scan code.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// Ctrl-Break arrives as code 0 with scan code 0.
inline constexpr Key kCtrlBreak{0, 0};

// A key of this character code never reaches the program: it is dropped wherever it arrives.
inline constexpr std::uint8_t kDroppedCode = 253;

// Builders for tests and for the terminal's key decoding.
constexpr Key CharacterKey(std::uint8_t code) { return Key{code, 0}; }
constexpr Key ExtendedKey(std::uint8_t scan) { return Key{0, scan}; }

// Character codes of the control keys that the console and its key sources give a meaning to.
namespace code {
inline constexpr std::uint8_t kCtrlA = 1;  // typed into the line, as are D, O to Q, S, V to Z
inline constexpr std::uint8_t kCtrlB = 2;  // word left
inline constexpr std::uint8_t kCtrlC = 3;  // break
inline constexpr std::uint8_t kCtrlD = 4;
inline constexpr std::uint8_t kCtrlE = 5;  // erase to the end
inline constexpr std::uint8_t kCtrlF = 6;  // word right
inline constexpr std::uint8_t kCtrlG = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kCtrlJ = 10;
inline constexpr std::uint8_t kCtrlK = 11;  // home
inline constexpr std::uint8_t kCtrlL = 12;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlN = 14;  // end
inline constexpr std::uint8_t kCtrlO = 15;
inline constexpr std::uint8_t kCtrlP = 16;
inline constexpr std::uint8_t kCtrlQ = 17;
inline constexpr std::uint8_t kCtrlR = 18;  // insert mode
inline constexpr std::uint8_t kCtrlS = 19;
inline constexpr std::uint8_t kCtrlT = 20;  // key label line
inline constexpr std::uint8_t kCtrlU = 21;  // erase the line
inline constexpr std::uint8_t kCtrlV = 22;
inline constexpr std::uint8_t kCtrlW = 23;
inline constexpr std::uint8_t kCtrlX = 24;
inline constexpr std::uint8_t kCtrlY = 25;
inline constexpr std::uint8_t kCtrlZ = 26;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kCtrlBackslash = 28;  // right
inline constexpr std::uint8_t kCtrlBracket = 29;    // left
inline constexpr std::uint8_t kCtrlCaret = 30;
inline constexpr std::uint8_t kCtrlUnderscore = 31;
}  // namespace code

// Scan codes of the extended keys the console gives a meaning to.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10: 59 to 68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift, Ctrl, Alt with F1-F10: 84 to 113
inline constexpr std::uint8_t kAltF10 = 113;
inline constexpr std::uint8_t kCtrlPrintScreen = 114;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAltTopRowFirst = 120;  // Alt-1 ... Alt-= : 120 to 131
inline constexpr std::uint8_t kAltTopRowLast = 131;
inline constexpr std::uint8_t kCtrlPageUp = 132;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kShiftF11 = 135;  // Shift, Ctrl, Alt with F11, F12: 135 to 140
inline constexpr std::uint8_t kAltF12 = 140;
inline constexpr std::uint8_t kCtrl2 = 3;
}  // namespace scan

// A byte of redirected standard input as a key: that code. A NUL byte is the key that types
// it, Ctrl-2; as code 0 alone it would read as Ctrl-Break and end the program.
constexpr Key KeyOfInputByte(std::uint8_t byte) {
  return byte == 0 ? ExtendedKey(scan::kCtrl2) : CharacterKey(byte);
}

}  // namespace emecalc

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace emecalc {

// A key as the terminal description (terminfo) names it, and the PC key it stands for.
struct NamedTerminalKey {
  std::string capability;  // the terminfo name, as kcuu1, kf13 or kLFT5
  Key key;
};

// Every terminal key the keyboard decodes, by its terminfo name: the cursor and editing keys
// with Shift, Ctrl and Alt, F1 to F12 with Shift, Ctrl and Alt (terminfo's kf13 to kf63),
// Shift-Tab, the keypad's Enter and cursor keys, and Backspace. Where the PC keyboard has no
// separate code for a combination, Shift is left out (Ctrl-Shift-Left is Ctrl-Left); the keys
// without any PC code (Ctrl-Alt with a cursor key) are not listed.
std::vector<NamedTerminalKey> TerminalKeyNames();

// A key sequence and the PC key it stands for.
struct SequenceKey {
  std::string_view sequence;
  Key key;
};

// What terminals commonly send for Home, End and the cursor keys whatever their description
// says: Home as Esc [1~, Esc [7~ or Esc [H, End as Esc [4~, Esc [8~ or Esc [F (PuTTY's and
// rxvt's forms, and xterm's when its keypad is in normal mode), and the cursor keys in normal
// mode, Esc [A to Esc [D. Taken beside the description's own sequences, which come first where
// both name the same bytes.
std::vector<SequenceKey> CommonAlternateKeys();

// The PC key for a character typed at the terminal: Backspace, whether the terminal sends 127
// or 8, is 8; NUL (Ctrl-Space, Ctrl-2) is code 0 with scan code 3; ASCII is itself; any other
// character is its code page 437 code from 128 to 255, or nothing when it has none.
std::optional<Key> KeyForTypedCharacter(char32_t character);

// Alt with a function key that arrived after an Esc: F1 to F12, plain, shifted or with Ctrl,
// become Alt-F1 to Alt-F12 (104 to 113, 139, 140). Nothing for other keys.
std::optional<Key> WithAlt(Key key);

}  // namespace emecalc

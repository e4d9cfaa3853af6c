#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace emecalc {

// A key of the PC keyboard by its name: a key alone ("Up", "F1", "Enter", "Esc", "Tab"), or
// with "Shift-", "Ctrl-" or "Alt-" before it ("Ctrl-Up", "Alt-F12", "Alt-Q", "Ctrl-[",
// "Ctrl-Break"). The cursor and editing keys are Home, Up, PageUp, Left, Right, End, Down,
// PageDown, Insert and Delete.
struct NamedKey {
  std::string name;
  Key key;
};

// Every key a front-end can send that has a code of its own on the PC keyboard: the cursor
// and editing keys alone, with Ctrl and with Alt (with Shift they give their own code); F1 to
// F12 alone and with Shift, Ctrl and Alt; Alt with a letter and with the top row's 1 to 0, -
// and =; Ctrl with a letter, with [ \ ] 6 - (codes 27 to 31) and with 2; Enter, Esc,
// Backspace and Tab with their Ctrl and Shift forms; Ctrl-PrtSc and Ctrl-Break. The terminal's
// key names and the page's keys and buttons are made from it.
const std::vector<NamedKey>& KeyTable();

// The key of that name in the table, or nothing.
std::optional<Key> KeyNamed(std::string_view name);

// The table as text for the web page, one key a line: its name, its character code and its
// scan code, separated by single blanks.
std::string KeyTableText();

}  // namespace emecalc

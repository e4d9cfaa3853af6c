#include "console/key_table.h"

#include <array>

namespace emecalc {
namespace {

// A cursor or editing key: its scan codes alone, with Ctrl and with Alt.
struct EditingKey {
  std::string_view name;
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// Ctrl and Alt with Up, Down, Ins and Del, and Alt with the others, exist on the PC's
// enhanced keyboard; the line editor ignores them.
constexpr std::array<EditingKey, 10> kEditingKeys = {{
    {"Home", scan::kHome, scan::kCtrlHome, 151},
    {"Up", scan::kUp, 141, 152},
    {"PageUp", scan::kPageUp, scan::kCtrlPageUp, 153},
    {"Left", scan::kLeft, scan::kCtrlLeft, 155},
    {"Right", scan::kRight, scan::kCtrlRight, 157},
    {"End", scan::kEnd, scan::kCtrlEnd, 159},
    {"Down", scan::kDown, 145, 160},
    {"PageDown", scan::kPageDown, scan::kCtrlPageDown, 161},
    {"Insert", scan::kInsert, 146, 162},
    {"Delete", scan::kDelete, 147, 163},
}};

// F1 to F10 come in groups of ten from 59 (alone), 84 (Shift), 94 (Ctrl) and 104 (Alt); F11
// and F12 in pairs from 133, 135, 137 and 139.
constexpr std::array<std::string_view, 4> kModifiers = {"", "Shift-", "Ctrl-", "Alt-"};
constexpr std::array<std::uint8_t, 4> kFirstOfF1ToF10 = {scan::kF1, scan::kShiftF1,
                                                         scan::kShiftF1 + 10, scan::kShiftF1 + 20};
constexpr std::array<std::uint8_t, 4> kFirstOfF11AndF12 = {
    scan::kF11, scan::kShiftF11, scan::kShiftF11 + 2, scan::kShiftF11 + 4};

// Alt with a letter gives the scan code of the letter's key, in the rows Q-P, A-L and Z-M;
// Alt with the top row's keys gives 120 to 131.
struct KeyRow {
  std::string_view keys;
  std::uint8_t first_scan;
};
constexpr std::array<KeyRow, 3> kLetterRows = {
    {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}}};
constexpr std::string_view kTopRow = "1234567890-=";

// Ctrl with the punctuation keys that give the control codes 27 to 31.
constexpr std::string_view kCtrlPunctuation = "[\\]6-";

std::vector<NamedKey> BuildTable() {
  std::vector<NamedKey> table;
  const auto add = [&table](std::string name, Key key) { table.push_back({std::move(name), key}); };
  for (const EditingKey& k : kEditingKeys) {
    add(std::string(k.name), ExtendedKey(k.plain));
    add("Ctrl-" + std::string(k.name), ExtendedKey(k.ctrl));
    add("Alt-" + std::string(k.name), ExtendedKey(k.alt));
  }
  for (std::size_t m = 0; m < kModifiers.size(); ++m) {
    for (int n = 1; n <= 12; ++n) {
      const auto scan = static_cast<std::uint8_t>(n <= 10 ? kFirstOfF1ToF10[m] + n - 1
                                                          : kFirstOfF11AndF12[m] + n - 11);
      add(std::string(kModifiers[m]) + "F" + std::to_string(n), ExtendedKey(scan));
    }
  }
  for (const KeyRow& row : kLetterRows) {
    for (std::size_t i = 0; i < row.keys.size(); ++i)
      add("Alt-" + std::string(1, row.keys[i]),
          ExtendedKey(static_cast<std::uint8_t>(row.first_scan + i)));
  }
  for (std::size_t i = 0; i < kTopRow.size(); ++i)
    add("Alt-" + std::string(1, kTopRow[i]),
        ExtendedKey(static_cast<std::uint8_t>(scan::kAltTopRowFirst + i)));
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    add("Ctrl-" + std::string(1, letter), CharacterKey(static_cast<std::uint8_t>(letter - '@')));
  for (std::size_t i = 0; i < kCtrlPunctuation.size(); ++i)
    add("Ctrl-" + std::string(1, kCtrlPunctuation[i]),
        CharacterKey(static_cast<std::uint8_t>(code::kEscape + i)));
  add("Ctrl-2", ExtendedKey(scan::kCtrl2));
  add("Enter", CharacterKey(code::kEnter));
  add("Ctrl-Enter", CharacterKey(code::kCtrlJ));
  add("Esc", CharacterKey(code::kEscape));
  add("Backspace", CharacterKey(code::kBackspace));
  add("Ctrl-Backspace", CharacterKey(127));
  add("Tab", CharacterKey(code::kTab));
  add("Shift-Tab", ExtendedKey(scan::kShiftTab));
  add("Ctrl-PrtSc", ExtendedKey(scan::kCtrlPrintScreen));
  add("Ctrl-Break", kCtrlBreak);
  return table;
}

}  // namespace

const std::vector<NamedKey>& KeyTable() {
  static const std::vector<NamedKey> table = BuildTable();
  return table;
}

std::optional<Key> KeyNamed(std::string_view name) {
  for (const NamedKey& named : KeyTable())
    if (named.name == name) return named.key;
  return std::nullopt;
}

std::string KeyTableText() {
  std::string text;
  for (const NamedKey& named : KeyTable()) {
    text += named.name;
    text += ' ';
    text += std::to_string(named.key.code);
    text += ' ';
    text += std::to_string(named.key.scan);
    text += '\n';
  }
  return text;
}

}  // namespace emecalc

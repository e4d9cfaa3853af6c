#include "terminal/terminal_keys.h"

#include <array>
#include <string_view>

#include "console/code_page_437.h"

namespace emecalc {
namespace {

// PC scan codes of F1 to F12, plain and with Shift, Ctrl or Alt.
enum class FunctionGroup { Plain, Shift, Ctrl, Alt };

std::uint8_t FunctionKeyScan(int number, FunctionGroup group) {
  const auto n = static_cast<std::uint8_t>(number);
  if (number <= 10) {
    switch (group) {
      case FunctionGroup::Plain:
        return static_cast<std::uint8_t>(scan::kF1 - 1 + n);
      case FunctionGroup::Shift:
        return static_cast<std::uint8_t>(scan::kShiftF1 - 1 + n);
      case FunctionGroup::Ctrl:
        return static_cast<std::uint8_t>(scan::kShiftF1 + 9 + n);
      case FunctionGroup::Alt:
        return static_cast<std::uint8_t>(scan::kShiftF1 + 19 + n);
    }
  }
  const auto eleventh_or_twelfth = static_cast<std::uint8_t>(n - 11);
  switch (group) {
    case FunctionGroup::Plain:
      return static_cast<std::uint8_t>(scan::kF11 + eleventh_or_twelfth);
    case FunctionGroup::Shift:
      return static_cast<std::uint8_t>(scan::kShiftF11 + eleventh_or_twelfth);
    case FunctionGroup::Ctrl:
      return static_cast<std::uint8_t>(scan::kShiftF11 + 2 + eleventh_or_twelfth);
    case FunctionGroup::Alt:
      return static_cast<std::uint8_t>(scan::kShiftF11 + 4 + eleventh_or_twelfth);
  }
  return 0;
}

// A cursor or editing key: its terminfo names and its PC scan codes.
struct EditingKey {
  std::string_view plain_name;     // the standard capability of the key alone
  std::string_view shift_name;     // the standard or extended capability with Shift
  std::string_view modified_stem;  // extended capabilities: stem + 3 (Alt) ... 7 (Ctrl-Alt)
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// Ctrl and Alt with Up, Down, Ins and Del, and Alt with the others, exist on the PC's
// enhanced keyboard; the line editor ignores them.
constexpr std::array<EditingKey, 10> kEditingKeys = {{
    {"kcuu1", "kri", "kUP", scan::kUp, 141, 152},
    {"kcud1", "kind", "kDN", scan::kDown, 145, 160},
    {"kcub1", "kLFT", "kLFT", scan::kLeft, scan::kCtrlLeft, 155},
    {"kcuf1", "kRIT", "kRIT", scan::kRight, scan::kCtrlRight, 157},
    {"khome", "kHOM", "kHOM", scan::kHome, scan::kCtrlHome, 151},
    {"kend", "kEND", "kEND", scan::kEnd, scan::kCtrlEnd, 159},
    {"kpp", "kPRV", "kPRV", scan::kPageUp, scan::kCtrlPageUp, 153},
    {"knp", "kNXT", "kNXT", scan::kPageDown, scan::kCtrlPageDown, 161},
    {"kich1", "kIC", "kIC", scan::kInsert, 146, 162},
    {"kdch1", "kDC", "kDC", scan::kDelete, 147, 163},
}};

}  // namespace

std::vector<NamedTerminalKey> TerminalKeyNames() {
  std::vector<NamedTerminalKey> keys;
  for (const EditingKey& k : kEditingKeys) {
    const std::string stem(k.modified_stem);
    keys.push_back({std::string(k.plain_name), ExtendedKey(k.plain)});
    keys.push_back({std::string(k.shift_name), ExtendedKey(k.plain)});
    if (stem != k.shift_name) keys.push_back({stem, ExtendedKey(k.plain)});  // Shift-Up, Shift-Down
    keys.push_back({stem + "3", ExtendedKey(k.alt)});                        // Alt
    keys.push_back({stem + "4", ExtendedKey(k.alt)});                        // Shift-Alt
    keys.push_back({stem + "5", ExtendedKey(k.ctrl)});                       // Ctrl
    keys.push_back({stem + "6", ExtendedKey(k.ctrl)});                       // Shift-Ctrl
  }
  // terminfo numbers the modified function keys in groups of twelve: kf13 to kf24 with Shift,
  // kf25 to kf36 with Ctrl, kf37 to kf48 with Ctrl-Shift, kf49 to kf60 with Alt, and
  // kf61 to kf63 with Alt-Shift.
  constexpr std::array<FunctionGroup, 6> kGroups = {FunctionGroup::Plain, FunctionGroup::Shift,
                                                    FunctionGroup::Ctrl,  FunctionGroup::Ctrl,
                                                    FunctionGroup::Alt,   FunctionGroup::Alt};
  for (int index = 1; index <= 63; ++index) {
    const int number = (index - 1) % 12 + 1;
    const FunctionGroup group = kGroups[static_cast<std::size_t>((index - 1) / 12)];
    keys.push_back({"kf" + std::to_string(index), ExtendedKey(FunctionKeyScan(number, group))});
  }
  keys.push_back({"kcbt", ExtendedKey(scan::kShiftTab)});
  keys.push_back({"kent", CharacterKey(code::kEnter)});
  keys.push_back({"kbs", CharacterKey(code::kBackspace)});
  // The keypad's corner keys where the terminal sends them apart from the cursor keys.
  keys.push_back({"ka1", ExtendedKey(scan::kHome)});
  keys.push_back({"ka3", ExtendedKey(scan::kPageUp)});
  keys.push_back({"kc1", ExtendedKey(scan::kEnd)});
  keys.push_back({"kc3", ExtendedKey(scan::kPageDown)});
  return keys;
}

std::vector<SequenceKey> CommonAlternateKeys() {
  return {
      {"\x1b[1~", ExtendedKey(scan::kHome)}, {"\x1b[7~", ExtendedKey(scan::kHome)},
      {"\x1b[H", ExtendedKey(scan::kHome)},  {"\x1b[4~", ExtendedKey(scan::kEnd)},
      {"\x1b[8~", ExtendedKey(scan::kEnd)},  {"\x1b[F", ExtendedKey(scan::kEnd)},
      {"\x1b[A", ExtendedKey(scan::kUp)},    {"\x1b[B", ExtendedKey(scan::kDown)},
      {"\x1b[C", ExtendedKey(scan::kRight)}, {"\x1b[D", ExtendedKey(scan::kLeft)},
  };
}

std::optional<Key> KeyForTypedCharacter(char32_t character) {
  if (character == 0) return ExtendedKey(scan::kCtrl2);
  constexpr char32_t kDelete = 127;  // what most terminals send for Backspace
  if (character == kDelete || character == code::kBackspace) return CharacterKey(code::kBackspace);
  if (character < 128) return CharacterKey(static_cast<std::uint8_t>(character));
  if (auto code = CodeOfTypedCharacter(character)) return CharacterKey(*code);
  return std::nullopt;
}

std::optional<Key> WithAlt(Key key) {
  if (key.code != 0) return std::nullopt;
  for (int number = 1; number <= 12; ++number) {
    for (FunctionGroup group : {FunctionGroup::Plain, FunctionGroup::Shift, FunctionGroup::Ctrl}) {
      if (key.scan == FunctionKeyScan(number, group))
        return ExtendedKey(FunctionKeyScan(number, FunctionGroup::Alt));
    }
  }
  return std::nullopt;
}

}  // namespace emecalc

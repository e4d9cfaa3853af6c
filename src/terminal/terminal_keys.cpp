#include "terminal/terminal_keys.h"

#include <array>
#include <string_view>

#include "console/code_page_437.h"
#include "console/key_table.h"

namespace emecalc {
namespace {

// A key of the table by its name; the names here are all in it.
Key Named(const std::string& name) { return KeyNamed(name).value_or(Key{}); }

// A cursor or editing key: its terminfo names and its name in the key table.
struct EditingKey {
  std::string_view plain_name;     // the standard capability of the key alone
  std::string_view shift_name;     // the standard or extended capability with Shift
  std::string_view modified_stem;  // extended capabilities: stem + 3 (Alt) ... 7 (Ctrl-Alt)
  std::string_view key;            // the key's name in the key table
};

constexpr std::array<EditingKey, 10> kEditingKeys = {{
    {"kcuu1", "kri", "kUP", "Up"},
    {"kcud1", "kind", "kDN", "Down"},
    {"kcub1", "kLFT", "kLFT", "Left"},
    {"kcuf1", "kRIT", "kRIT", "Right"},
    {"khome", "kHOM", "kHOM", "Home"},
    {"kend", "kEND", "kEND", "End"},
    {"kpp", "kPRV", "kPRV", "PageUp"},
    {"knp", "kNXT", "kNXT", "PageDown"},
    {"kich1", "kIC", "kIC", "Insert"},
    {"kdch1", "kDC", "kDC", "Delete"},
}};

}  // namespace

std::vector<NamedTerminalKey> TerminalKeyNames() {
  std::vector<NamedTerminalKey> keys;
  for (const EditingKey& k : kEditingKeys) {
    const std::string stem(k.modified_stem);
    const std::string name(k.key);
    const Key plain = Named(name);
    const Key alt = Named("Alt-" + name);
    const Key ctrl = Named("Ctrl-" + name);
    keys.push_back({std::string(k.plain_name), plain});
    keys.push_back({std::string(k.shift_name), plain});
    if (stem != k.shift_name) keys.push_back({stem, plain});  // Shift-Up, Shift-Down
    keys.push_back({stem + "3", alt});                        // Alt
    keys.push_back({stem + "4", alt});                        // Shift-Alt
    keys.push_back({stem + "5", ctrl});                       // Ctrl
    keys.push_back({stem + "6", ctrl});                       // Shift-Ctrl
  }
  // terminfo numbers the modified function keys in groups of twelve: kf13 to kf24 with Shift,
  // kf25 to kf36 with Ctrl, kf37 to kf48 with Ctrl-Shift, kf49 to kf60 with Alt, and
  // kf61 to kf63 with Alt-Shift.
  constexpr std::array<std::string_view, 6> kGroups = {"",      "Shift-", "Ctrl-",
                                                       "Ctrl-", "Alt-",   "Alt-"};
  for (int index = 1; index <= 63; ++index) {
    const int number = (index - 1) % 12 + 1;
    const std::string_view group = kGroups[static_cast<std::size_t>((index - 1) / 12)];
    keys.push_back(
        {"kf" + std::to_string(index), Named(std::string(group) + "F" + std::to_string(number))});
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
    const std::string function_key = "F" + std::to_string(number);
    for (const char* group : {"", "Shift-", "Ctrl-"}) {
      if (key == Named(group + function_key)) return Named("Alt-" + function_key);
    }
  }
  return std::nullopt;
}

}  // namespace emecalc

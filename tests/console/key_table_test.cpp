/*
 * Checks the names of keys against the codes they stand for, by looking up single names with
 * KeyNamed and by reading back the whole listing from KeyTableText. The lookups are compared with
 * codes written out here, including names that must not be found. The listing is compared with the
 * table itself, so the two cannot drift apart unnoticed.
 */
#include "console/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace emecalc {
namespace {

// The PC keyboard's codes, from its BIOS's table of extended keys: a character code, or 0 and
// a scan code.
TEST(KeyTable, NamesThePcKeyboardsCodes) {
  // Codes cannot be worked out by counting on from a neighbour: F10 is 68 but F11 is 133. Two
  // names may share a code, as Ctrl-[ and Esc do with 27.
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"F1", ExtendedKey(59)},           {"F10", ExtendedKey(68)},
      {"Shift-F1", ExtendedKey(84)},     {"Ctrl-F1", ExtendedKey(94)},
      {"Alt-F10", ExtendedKey(113)},     {"F11", ExtendedKey(133)},
      {"F12", ExtendedKey(134)},         {"Shift-F12", ExtendedKey(136)},
      {"Ctrl-F11", ExtendedKey(137)},    {"Alt-F12", ExtendedKey(140)},
      {"Home", ExtendedKey(71)},         {"Up", ExtendedKey(72)},
      {"PageUp", ExtendedKey(73)},       {"Left", ExtendedKey(75)},
      {"Right", ExtendedKey(77)},        {"End", ExtendedKey(79)},
      {"Down", ExtendedKey(80)},         {"PageDown", ExtendedKey(81)},
      {"Insert", ExtendedKey(82)},       {"Delete", ExtendedKey(83)},
      {"Ctrl-Left", ExtendedKey(115)},   {"Ctrl-Right", ExtendedKey(116)},
      {"Ctrl-End", ExtendedKey(117)},    {"Ctrl-PageDown", ExtendedKey(118)},
      {"Ctrl-Home", ExtendedKey(119)},   {"Ctrl-PageUp", ExtendedKey(132)},
      {"Ctrl-Up", ExtendedKey(141)},     {"Ctrl-Down", ExtendedKey(145)},
      {"Ctrl-Insert", ExtendedKey(146)}, {"Ctrl-Delete", ExtendedKey(147)},
      {"Alt-Home", ExtendedKey(151)},    {"Alt-Delete", ExtendedKey(163)},
      {"Alt-Q", ExtendedKey(16)},        {"Alt-P", ExtendedKey(25)},
      {"Alt-A", ExtendedKey(30)},        {"Alt-L", ExtendedKey(38)},
      {"Alt-Z", ExtendedKey(44)},        {"Alt-M", ExtendedKey(50)},
      {"Alt-1", ExtendedKey(120)},       {"Alt-0", ExtendedKey(129)},
      {"Alt-=", ExtendedKey(131)},       {"Ctrl-A", CharacterKey(1)},
      {"Ctrl-Z", CharacterKey(26)},      {"Ctrl-[", CharacterKey(27)},
      {"Ctrl-\\", CharacterKey(28)},     {"Ctrl-]", CharacterKey(29)},
      {"Ctrl-6", CharacterKey(30)},      {"Ctrl--", CharacterKey(31)},
      {"Ctrl-2", ExtendedKey(3)},        {"Enter", CharacterKey(13)},
      {"Ctrl-Enter", CharacterKey(10)},  {"Esc", CharacterKey(27)},
      {"Backspace", CharacterKey(8)},    {"Ctrl-Backspace", CharacterKey(127)},
      {"Tab", CharacterKey(9)},          {"Shift-Tab", ExtendedKey(15)},
      {"Ctrl-PrtSc", ExtendedKey(114)},  {"Ctrl-Break", Key{0, 0}},
  };
  // KeyNamed returns an optional, and an empty one equals no key. Ctrl-Break with its Key{0, 0} is
  // therefore still told apart from a name that was not found.
  for (const auto& c : cases) EXPECT_EQ(KeyNamed(c.name), c.key) << c.name;
  // Combinations the PC keyboard gives no code of their own are not in it.
  for (const char* name : {"Shift-Up", "Alt-Enter", "Ctrl-Alt-Up", "F13", "Alt-"})
    EXPECT_EQ(KeyNamed(name), std::nullopt) << name;
}

TEST(KeyTable, EachNameOnceAndTheTextOneKeyALine) {
  std::set<std::string> names;
  // The second member of the insert result is false when the name was already in the set, which
  // exposes a duplicate.
  for (const NamedKey& named : KeyTable())
    EXPECT_TRUE(names.insert(named.name).second) << named.name;
  std::istringstream text(KeyTableText());
  std::string name;
  // These are int because extraction into a std::uint8_t would read one character, not a number.
  int code = 0;
  int scan = 0;
  std::size_t lines = 0;
  while (text >> name >> code >> scan) {
    EXPECT_EQ(KeyNamed(name),
              (Key{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scan)}))
        << name;
    ++lines;
  }
  // Reading stops at the first line that is not a name and two numbers, so a malformed line would
  // end the loop quietly. The count reveals that, as well as a missing or extra line.
  EXPECT_EQ(lines, KeyTable().size());
}

}  // namespace
}  // namespace emecalc

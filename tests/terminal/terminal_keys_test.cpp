/*
 * Checks three translations into PC key codes against literal numbers: terminal capability names,
 * typed characters, and keys pressed with Alt. A Key is written as character and scan code; where
 * the character is 0, the scan code tells the key.
 */
#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <map>

namespace emecalc {
namespace {

// The list as a map for lookup. emplace refuses a capability that is already there, so a duplicate
// fails the test instead of hiding behind the first entry.
std::map<std::string, Key> KeysByName() {
  std::map<std::string, Key> keys;
  for (const NamedTerminalKey& named : TerminalKeyNames()) {
    EXPECT_TRUE(keys.emplace(named.capability, named.key).second)
        << named.capability << " listed twice";
  }
  return keys;
}

// The PC keyboard's codes for the terminal's named keys.
TEST(TerminalKeys, NamedKeysGiveTheirPcCodes) {
  const std::map<std::string, Key> keys = KeysByName();
  struct Case {
    const char* capability;
    Key key;
  };
  // Function keys are numbered in groups of twelve, one group for each shift state: kf13 is F1 of
  // the second group, code 84, and kf22 its F10, 84 + 9 = 93. F11 and F12 lie outside these runs,
  // as 135 and 136 here. Different capabilities may share a code, as kf25 and kf37 do.
  const Case cases[] = {
      {"kcuu1", {0, 72}},  {"kcud1", {0, 80}},  {"kcub1", {0, 75}},  {"kcuf1", {0, 77}},
      {"khome", {0, 71}},  {"kend", {0, 79}},   {"kpp", {0, 73}},    {"knp", {0, 81}},
      {"kich1", {0, 82}},  {"kdch1", {0, 83}},  {"kcbt", {0, 15}},   {"kbs", {8, 0}},
      {"kent", {13, 0}},   {"kLFT5", {0, 115}}, {"kRIT5", {0, 116}}, {"kEND5", {0, 117}},
      {"kNXT5", {0, 118}}, {"kHOM5", {0, 119}}, {"kPRV5", {0, 132}}, {"kLFT6", {0, 115}},
      {"kLFT", {0, 75}},   {"kri", {0, 72}},    {"kUP", {0, 72}},    {"kDN", {0, 80}},
      {"kf1", {0, 59}},    {"kf10", {0, 68}},   {"kf11", {0, 133}},  {"kf12", {0, 134}},
      {"kf13", {0, 84}},   {"kf22", {0, 93}},   {"kf23", {0, 135}},  {"kf24", {0, 136}},
      {"kf25", {0, 94}},   {"kf34", {0, 103}},  {"kf35", {0, 137}},  {"kf36", {0, 138}},
      {"kf37", {0, 94}},   {"kf49", {0, 104}},  {"kf58", {0, 113}},  {"kf59", {0, 139}},
      {"kf60", {0, 140}},  {"kf61", {0, 104}},  {"ka1", {0, 71}},    {"kc3", {0, 81}},
  };
  for (const Case& c : cases) {
    auto found = keys.find(c.capability);
    // Stops the test here, since the next line would read through the end iterator.
    ASSERT_NE(found, keys.end()) << c.capability;
    EXPECT_EQ(found->second, c.key) << c.capability;
  }
}

TEST(TerminalKeys, CtrlAltWithCursorKeysHasNoPcCode) {
  const std::map<std::string, Key> keys = KeysByName();
  for (const char* capability : {"kLFT7", "kUP7", "kDC7", "kf64"})
    EXPECT_EQ(keys.count(capability), 0u) << capability;
}

TEST(TerminalKeys, TypedCharacters) {
  struct Case {
    char32_t character;
    std::optional<Key> key;
  };
  // 127 and 8 are both Backspace. Characters beyond ASCII take their code page 437 number, é being
  // 130; one without a number there, such as €, gives no key.
  const Case cases[] = {
      {127, Key{8, 0}},
      {8, Key{8, 0}},
      {0, Key{0, 3}},
      {3, Key{3, 0}},
      {13, Key{13, 0}},
      {'a', Key{97, 0}},
      {'~', Key{126, 0}},
      {U'é', Key{130, 0}},
      {U'£', Key{156, 0}},
      {U'€', std::nullopt},
      {U'\u263A', std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyForTypedCharacter(c.character), c.key)
        << "U+" << std::hex << static_cast<std::uint32_t>(c.character);
}

// A Shift or Ctrl already in the code gives way to Alt: F1 as 59 and Shift-F1 as 84 both become
// 104.
TEST(TerminalKeys, AltWithFunctionKeys) {
  EXPECT_EQ(WithAlt(Key{0, 59}), (Key{0, 104}));   // F1
  EXPECT_EQ(WithAlt(Key{0, 68}), (Key{0, 113}));   // F10
  EXPECT_EQ(WithAlt(Key{0, 84}), (Key{0, 104}));   // Shift-F1
  EXPECT_EQ(WithAlt(Key{0, 103}), (Key{0, 113}));  // Ctrl-F10
  EXPECT_EQ(WithAlt(Key{0, 134}), (Key{0, 140}));  // F12
  EXPECT_EQ(WithAlt(Key{0, 72}), std::nullopt);    // Up
  EXPECT_EQ(WithAlt(Key{'a', 0}), std::nullopt);
}

}  // namespace
}  // namespace emecalc

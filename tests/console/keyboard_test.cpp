/*
 * Checks which keys end a pause and how waiting for one uses up the key queue. A table pairs keys
 * with a text, and EndsAPause has to agree with whether that text is empty. The other tests script
 * keys into a TestConsole, ready at once with Now or arriving during a wait with Later, run
 * AwaitPauseKey, and then look at the leftover keys, the waits and the presented screen. Script
 * and wait counter carry over between runs within a test, so the order of steps matters.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_output.h"
#include "test_console.h"

namespace emecalc::testing {
namespace {

// The braces build a string of exactly two characters. A C string literal would not do here,
// because the leading zero byte would end it at length 0.
std::string Extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct KeyTextCase {
  const char* name;
  Key key;
  std::string text;
};

TEST(EndsAPause, FollowsTheKeySets) {
  // Only the emptiness of the text is compared, so an entry with "" expects the key to be dropped
  // and any other text expects it to end the pause.
  const KeyTextCase cases[] = {
      {"letter", CharacterKey('a'), "a"},
      {"Enter", CharacterKey(13), "\r"},
      {"Esc", CharacterKey(27), "\x1b"},
      {"Backspace", CharacterKey(8), "\b"},
      {"Tab", CharacterKey(9), "\t"},
      {"Ctrl-C", CharacterKey(3), "\x03"},
      {"Ctrl-Z", CharacterKey(26), "\x1a"},
      {"code 255", CharacterKey(255), "\xff"},
      {"code 253 is dropped", CharacterKey(253), ""},
      {"F1", ExtendedKey(59), Extended(59)},
      {"F10", ExtendedKey(68), Extended(68)},
      {"F11", ExtendedKey(133), Extended(133)},
      {"F12", ExtendedKey(134), Extended(134)},
      {"Shift-F1", ExtendedKey(84), Extended(84)},
      {"Alt-F10", ExtendedKey(113), Extended(113)},
      {"Shift-F11", ExtendedKey(135), Extended(135)},
      {"Alt-F12", ExtendedKey(140), Extended(140)},
      {"Alt-Q", ExtendedKey(16), Extended(16)},
      {"Alt-P", ExtendedKey(25), Extended(25)},
      {"Alt-A", ExtendedKey(30), Extended(30)},
      {"Alt-L", ExtendedKey(38), Extended(38)},
      {"Alt-Z", ExtendedKey(44), Extended(44)},
      {"Alt-M", ExtendedKey(50), Extended(50)},
      {"Alt-1", ExtendedKey(120), Extended(120)},
      {"Alt-=", ExtendedKey(131), Extended(131)},
      {"Up", ExtendedKey(72), Extended(72)},
      {"Left", ExtendedKey(75), Extended(75)},
      {"Right", ExtendedKey(77), Extended(77)},
      {"Down", ExtendedKey(80), Extended(80)},
      {"Home", ExtendedKey(71), Extended(71)},
      {"End", ExtendedKey(79), Extended(79)},
      {"PgUp", ExtendedKey(73), Extended(73)},
      {"PgDn", ExtendedKey(81), Extended(81)},
      {"Ins", ExtendedKey(82), Extended(82)},
      {"Del", ExtendedKey(83), Extended(83)},
      {"Ctrl-Left", ExtendedKey(115), Extended(115)},
      {"Ctrl-Right", ExtendedKey(116), Extended(116)},
      {"Ctrl-End", ExtendedKey(117), Extended(117)},
      {"Ctrl-PgDn", ExtendedKey(118), Extended(118)},
      {"Ctrl-Home", ExtendedKey(119), Extended(119)},
      {"Ctrl-PgUp", ExtendedKey(132), Extended(132)},
      {"Shift-Tab", ExtendedKey(15), Extended(15)},
      {"Ctrl-PrtSc", ExtendedKey(114), Extended(114)},
      {"Ctrl-2", ExtendedKey(3), Extended(3)},
      {"Ctrl-Break", kCtrlBreak, ""},
      {"Alt-[ (not a letter)", ExtendedKey(26), ""},
      {"Alt-; (not a letter)", ExtendedKey(39), ""},
      {"keypad 5", ExtendedKey(76), ""},
      {"Alt-Esc", ExtendedKey(1), ""},
      {"above Alt-F12", ExtendedKey(141), ""},
  };
  // The keys whose text is empty are the ones a pause drops.
  for (const KeyTextCase& c : cases) EXPECT_EQ(EndsAPause(c.key), !c.text.empty()) << c.name;
}

// The keys left in the queue, oldest first.
std::vector<Key> Queued(const TestConsole& t) {
  return std::vector<Key>(t.console.keys.keys.begin(), t.console.keys.keys.end());
}

TEST(AwaitPauseKey, TakesTheOldestKeyThatEndsAPauseAndLeavesTheRest) {
  TestConsole t;
  // The first three keys are dropped and F1 ends the pause. The letter behind F1 must survive,
  // because the next reader of the queue is meant to get it.
  t.keys.Now({kCtrlBreak, CharacterKey(253), ExtendedKey(76), ExtendedKey(scan::kF1)});
  t.keys.Now("a");
  t.Run(AwaitPauseKey(t.console));
  EXPECT_EQ(Queued(t), std::vector<Key>{CharacterKey('a')});  // typed beyond: still queued
  EXPECT_EQ(t.keys.waits(), 0);  // all of them were typed ahead: no wait
}

TEST(AwaitPauseKey, SkipsDroppedKeysAndShowsTheScreenBeforeWaiting) {
  TestConsole t;
  // Nothing in the first batch ends a pause, so a second wait is needed to receive the Up arrow.
  t.keys.Later({kCtrlBreak, CharacterKey(253), ExtendedKey(76)}).Later({ExtendedKey(scan::kUp)});
  t.keys.Later("q");
  WriteText(t.console, "shown");
  t.Run(AwaitPauseKey(t.console));
  EXPECT_EQ(t.keys.waits(), 2);  // the Up arrow of the second batch ended it
  // A lower bound is enough: the number of presents may change, but the text has to be visible
  // before the program blocks for a key.
  EXPECT_GE(t.display.presents, 1);
  EXPECT_EQ(RowText(t.display.last_presented, 1, 1, 5), "shown");
  EXPECT_FALSE(t.display.last_presented.cursor_visible);
  // The second pause takes the q. The script can only be used up here if the first pause took
  // nothing beyond the Up arrow.
  t.Run(AwaitPauseKey(t.console));
  EXPECT_TRUE(t.keys.exhausted());
}

TEST(AwaitPauseKey, TheEndOfTheInputEndsTheProgramNormally) {
  // No keys are scripted, so the first wait already meets the end of the input. Keyboard and
  // redirected input must both turn that into ProgramEnd with status 0, not into a return.
  for (bool console_keys : {true, false}) {
    TestConsole t(console_keys);
    try {
      t.Run(AwaitPauseKey(t.console));
      ADD_FAILURE() << "AwaitPauseKey returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
    }
  }
}

TEST(AwaitPauseKey, RedirectedInputWaitsForEveryByteAndDropsCtrlBreak) {
  TestConsole t(false);
  t.keys.Later({kCtrlBreak}).Later("\r");
  t.Run(AwaitPauseKey(t.console));
  EXPECT_EQ(t.keys.waits(), 2);
  // A zero byte of the input is a key of its own, not a Ctrl-Break: it ends the pause.
  t.keys.Later({kCtrlBreak, KeyOfInputByte(0)}).Later("z");
  t.Run(AwaitPauseKey(t.console));
  // The counter runs on from the two waits above: one more wait delivers both the dropped
  // Ctrl-Break and the zero byte, giving 3.
  EXPECT_EQ(t.keys.waits(), 3);
  EXPECT_TRUE(t.console.keys.keys.empty());
  // A line feed is a key too.
  t.keys.Later("\n");
  t.Run(AwaitPauseKey(t.console));
  EXPECT_FALSE(t.keys.exhausted());  // the z is still to come
}

}  // namespace
}  // namespace emecalc::testing

// The dialogue driven key by key, with no front-end and no driver: the test is its loop. It
// starts the dialogue, reads what it waits for and the screen it left, queues one key and
// resumes it, as a front-end does each turn.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/keyboard.h"
#include "dialogue/dialogue.h"
#include "support/scripted_console.h"

namespace emecalc {
namespace {

using testing::RecordingDisplay;
using testing::TrimmedRow;

struct KeyByKey {
  KeyByKey() { dialogue.Start(); }

  // One key, as a keydown gives it to the page's loop: queued, and the dialogue resumed.
  void Press(Key key) {
    ASSERT_EQ(console.wait.what, Awaiting::Key);
    console.keys.keys.push_back(key);
    ResumeWait(console);
  }
  void Type(const std::string& text) {
    for (char c : text) Press(CharacterKey(static_cast<std::uint8_t>(c)));
  }

  RecordingDisplay display;
  Console console{{}, {}, display};
  Task<Ending> dialogue = RunDialogue(console);
};

const std::string kIndent(19, ' ');

TEST(DialogueKeyByKey, EachKeyMovesTheDialogueOneStep) {
  KeyByKey run;
  // The introduction waits at its pause, and nothing is queued.
  ASSERT_FALSE(run.dialogue.Over());
  EXPECT_EQ(run.console.wait.what, Awaiting::Key);
  EXPECT_EQ(TrimmedRow(run.console.state, 22), kIndent + "Press any key to continue...");
  run.Press(CharacterKey(' '));

  // The first entry: its prompt after the label at column 20, the cursor after "? ".
  const std::string power = kIndent + "Transmit Station Power (watts)? ";

  EXPECT_EQ(TrimmedRow(run.console.state, 10) + " ", power);
  EXPECT_TRUE(run.console.state.cursor_visible);
  EXPECT_EQ(run.console.state.cursor_column, 20 + 30 + 2);
  const std::string digits = "500";
  for (std::size_t typed = 1; typed <= digits.size(); ++typed) {
    run.Press(CharacterKey(static_cast<std::uint8_t>(digits[typed - 1])));
    EXPECT_EQ(run.console.wait.what, Awaiting::Key);  // still in the same entry
    EXPECT_EQ(TrimmedRow(run.console.state, 10), power + digits.substr(0, typed));
    EXPECT_EQ(run.console.state.cursor_column, 20 + 30 + 2 + static_cast<int>(typed));
  }
  run.Press(CharacterKey('\r'));
  EXPECT_EQ(run.console.state.cursor_row, 11);  // the next entry's row

  // The other eight of the worked example; the signal-to-noise ratio is solved.
  for (const char* entry : {"1", "22", "252", "22", ".5", ".8", "50", "-1"}) {
    run.Type(entry);
    run.Press(CharacterKey('\r'));
  }
  EXPECT_EQ(run.console.wait.what, Awaiting::Key);
  EXPECT_EQ(TrimmedRow(run.console.state, 18), kIndent + "Signal to Noise Ratio (db) 7.527573");
  run.Press(ExtendedKey(scan::kF1));  // a function key ends the pause

  EXPECT_EQ(TrimmedRow(run.console.state, 12).substr(26), "Another Run (Y/N)?");
  run.Type("n");
  EXPECT_FALSE(run.dialogue.Over());
  run.Press(CharacterKey('\r'));
  ASSERT_TRUE(run.dialogue.Over());
  EXPECT_EQ(ExitStatus(run.dialogue.Result()), 0);
  EXPECT_EQ(run.display.ends, 1);
  EXPECT_EQ(run.console.wait.what, Awaiting::Nothing);
}

TEST(DialogueKeyByKey, ABreakWaitsItsPauseThenAnyKeyEndsIt) {
  KeyByKey run;
  run.Press(CharacterKey(' '));
  run.Type("12");
  run.Press(CharacterKey(3));  // Ctrl-C
  // "*Break*" after the typed text, then the pause before the prompt's key: 200 ms, which the
  // loop times, not the dialogue.
  EXPECT_EQ(TrimmedRow(run.console.state, 10),
            kIndent + "Transmit Station Power (watts)? 12*Break*");
  ASSERT_EQ(run.console.wait.what, Awaiting::Pause);
  EXPECT_EQ(run.console.wait.pause, std::chrono::milliseconds(200));
  run.console.keys.keys.push_back(CharacterKey('x'));  // typed during the pause: dropped
  ResumeWait(run.console);
  EXPECT_TRUE(run.console.keys.keys.empty());
  EXPECT_EQ(run.console.keys.dropped, 1u);
  ASSERT_FALSE(run.dialogue.Over());
  EXPECT_EQ(TrimmedRow(run.console.state, 11), "Hit any key to return to system");
  run.Press(kCtrlBreak);  // any key at all, a Ctrl-Break too
  ASSERT_TRUE(run.dialogue.Over());
  EXPECT_EQ(ExitStatus(run.dialogue.Result()), 130);
}

TEST(DialogueKeyByKey, AnEndFromOutsideEndsItWhereverItWaits) {
  KeyByKey run;
  run.Press(CharacterKey(' '));
  run.Type("5");
  EndWait(run.console, ProgramEnd{143});  // SIGTERM, as the loop hands it on
  ASSERT_TRUE(run.dialogue.Over());
  EXPECT_EQ(ExitStatus(run.dialogue.Result()), 143);
  EXPECT_EQ(run.display.ends, 1);
  EXPECT_TRUE(run.display.at_end.cursor_visible);  // handed back with the cursor shown
}

}  // namespace
}  // namespace emecalc

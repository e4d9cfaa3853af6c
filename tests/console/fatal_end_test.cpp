// The two ends with a report: where "*Break*", the fatal report and the pause prompt go.

#include "console/fatal_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_output.h"
#include "test_console.h"

namespace emecalc::testing {
namespace {

// Keeps every screen shown, not only the last.
class ScreensDisplay : public RecordingDisplay {
 public:
  void Present(const ConsoleState& state) override {
    RecordingDisplay::Present(state);
    shown.push_back(state);
  }
  std::vector<ConsoleState> shown;
};

const std::string kKeyLabels =
    "1       2       3       4       5       6       7       8       9       10";

// The end the dialogue takes for an ending, run on the scripted keys.
int EndStatus(Console& console, ScriptedKeys& keys, Ending ending) {
  return ExitStatus(Drive(console, keys, EndOn(console, ending)));
}

// The typed text ends in column 76 of row 24, with the key label line shown on row 25.
void TypedUpToColumn76OfRow24(Console& console) {
  console.state.key_label_line_shown = true;
  DrawKeyLabelLine(console);
  MoveCursor(console, 24, 1);
  WriteCharacters(console, std::string(76, 'a'));
}

TEST(ReportBreak, BreakNearTheRightEdgeWrapsByScrollingRowsOneToTwentyFour) {
  ScreensDisplay display;
  ScriptedKeys keys;
  keys.Later("x");  // the key for the pause
  Console console{{}, {}, display};
  TypedUpToColumn76OfRow24(console);
  EXPECT_EQ(EndStatus(console, keys, BreakRequested{}), 130);

  // While the pause waits: "*Bre" ends the typed row, "ak*" went to row 24 by a scroll of rows
  // 1 to 24, the prompt to row 24 by another, and row 25 still holds the key label line.
  ASSERT_GE(display.shown.size(), 2u);
  const ConsoleState& waiting = display.shown[display.shown.size() - 2];
  EXPECT_EQ(TrimmedRow(waiting, 22), std::string(76, 'a') + "*Bre");
  EXPECT_EQ(TrimmedRow(waiting, 23), "ak*");
  EXPECT_EQ(TrimmedRow(waiting, 24), "Hit any key to return to system");
  EXPECT_EQ(TrimmedRow(waiting, 25), kKeyLabels);

  // At the end the line after the key scrolls once more, and the end hides the labels.
  const ConsoleState& end = display.at_end;
  EXPECT_EQ(TrimmedRow(end, 21), std::string(76, 'a') + "*Bre");
  EXPECT_EQ(TrimmedRow(end, 23), "Hit any key to return to system");
  EXPECT_EQ(TrimmedRow(end, 25), "");
  EXPECT_EQ(end.cursor_row, 24);
  EXPECT_EQ(end.cursor_column, 1);
}

TEST(ReportBreak, WithoutAPauseTheBreakStillNeverReachesRowTwentyFive) {
  RecordingDisplay display(false);  // output redirected: no pause
  ScriptedKeys keys;
  Console console{{}, {}, display};
  TypedUpToColumn76OfRow24(console);
  FillRow(console.state, 1, 't');
  EXPECT_EQ(EndStatus(console, keys, BreakRequested{}), 130);
  const ConsoleState& end = display.at_end;
  EXPECT_EQ(TrimmedRow(end, 23), std::string(76, 'a') + "*Bre");
  EXPECT_EQ(TrimmedRow(end, 24), "ak*");
  EXPECT_EQ(TrimmedRow(end, 1), "");  // row 1 scrolled away
  EXPECT_EQ(end.cursor_row, 24);
  EXPECT_EQ(end.cursor_column, 4);
}

TEST(ReportFailure, TheReportMayUseRowTwentyFiveAndThenScrollsAllRows) {
  RecordingDisplay display(false);
  ScriptedKeys keys;
  Console console{{}, {}, display};
  FillRow(console.state, 1, 't');
  MoveCursor(console, 24, 1);
  WriteCharacters(console, "x");
  EXPECT_EQ(EndStatus(console, keys,
                      RunTimeFailure{RunTimeError::Overflow, FailureLocation{0x1234, 0xABCD}}),
            1);
  // The report went to row 25; the line end after it scrolled all 25 rows up by one.
  const ConsoleState& end = display.at_end;
  EXPECT_EQ(TrimmedRow(end, 23), "x");
  EXPECT_EQ(TrimmedRow(end, 24), "Overflow in module KOTA     at address 1234:ABCD");
  EXPECT_EQ(TrimmedRow(end, 25), "");
  EXPECT_EQ(TrimmedRow(end, 1), "");
  EXPECT_EQ(end.cursor_row, 25);
}

}  // namespace
}  // namespace emecalc::testing

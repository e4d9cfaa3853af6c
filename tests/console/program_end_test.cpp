/*
 * Checks that ending the program returns the status it was given, blanks row 25 only while the key
 * labels are shown, and hands the display a visible underline cursor at its old position.
 */
#include "console/program_end.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_output.h"
#include "test_console.h"

namespace emecalc::testing {
namespace {

int EndStatus(TestConsole& t, int status) { return EndProgram(t.console, status); }

TEST(EndProgram, HidesTheKeyLabelLineAndShowsTheCursor) {
  TestConsole t;
  FillRow(t.console.state, 24, 'q');
  SetColors(t.console, 0, 10);
  t.console.state.key_label_line_shown = true;
  DrawKeyLabelLine(t.console);
  t.console.state.cursor_row = 13;
  t.console.state.cursor_column = 5;
  // Differs from the underline expected at the end, so the shape check fails unless ending the
  // program resets it.
  t.console.state.cursor_shape = CursorShape::LowerHalf;
  EXPECT_EQ(EndStatus(t, 0), 0);
  const ConsoleState& s = t.console.state;
  EXPECT_FALSE(s.key_label_line_shown);
  EXPECT_EQ(RowText(s, 25), std::string(80, ' '));
  // Foreground 0 is the low nibble; background 10 keeps its low three bits, 10 & 7 = 2, as the
  // high one.
  EXPECT_EQ(AttributeAt(s, 25, 1), 0x20);
  EXPECT_EQ(RowText(s, 24), std::string(80, 'q'));  // nothing else is cleared
  EXPECT_EQ(t.display.ends, 1);
  EXPECT_TRUE(t.display.at_end.cursor_visible);
  EXPECT_EQ(t.display.at_end.cursor_shape, CursorShape::Underline);
  EXPECT_EQ(t.display.at_end.cursor_row, 13);
  EXPECT_EQ(t.display.at_end.cursor_column, 5);
  EXPECT_EQ(RowText(t.display.at_end, 25), std::string(80, ' '));
}

TEST(EndProgram, LeavesRow25AloneWhenNoLabelsAreShown) {
  TestConsole t;
  MoveCursor(t.console, 25, 1);
  WriteText(t.console, "bottom");
  EXPECT_EQ(EndStatus(t, 3), 3);
  EXPECT_EQ(TrimmedRow(t.console.state, 25), "bottom");
  // Six letters written from column 1 leave the cursor at 7, and ending must not move it.
  EXPECT_EQ(t.console.state.cursor_column, 7);
}

}  // namespace
}  // namespace emecalc::testing

/*
 * Checks the console's output operations by running them on a fresh TestConsole and reading back
 * the screen cells, attribute and cursor. Rows and columns count from 1, and column 81 stands for
 * a full row whose new line is still pending. Several tests fill rows with letters first, so that
 * scrolling, clearing or an untouched row 25 can be told apart. Refused arguments are expected to
 * raise RunTimeFailure and leave the state as it was.
 */
#include "console/screen_output.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/run_time_error.h"
#include "test_console.h"

namespace emecalc::testing {
namespace {

// The key label line as it should read: slot k of 8 columns holds k, then blanks.
const std::string kKeyLabels =
    "1       2       3       4       5       6       7       8       9       10      ";

// ADD_FAILURE only records the failure and does not throw, so it can stand inside the try. An
// exception of another type is not caught here and fails the test through the framework.
void ExpectIllegalFunctionCall(auto&& operation) {
  try {
    operation();
    ADD_FAILURE() << "no failure raised";
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.error, RunTimeError::IllegalFunctionCall);
  }
}

// ASSERT_EQ stops at the first wrong cell instead of reporting up to 2000 of them, but it returns
// only from this helper: the calling test carries on.
void ExpectWholeScreen(const ConsoleState& state, std::uint8_t attribute) {
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      ASSERT_EQ(AttributeAt(state, row, column), attribute) << row << "," << column;
}

struct ColourCase {
  int foreground;
  int background;
  std::uint8_t attribute;  // PC encoding: bits 0-3 foreground, 4-6 background, 7 blink
};

// A foreground of 16 or more sets the blink bit and keeps its low four bits; a background keeps
// its low three. For 30 on 11: 30 - 16 = 14 gives 0x0E, 11 - 8 = 3 gives 0x30, and blink adds
// 0x80, together 0xBE.
TEST(SetColors, GivesThePcAttribute) {
  const ColourCase cases[] = {
      {11, 4, 0x4B},   // light cyan on red
      {27, 4, 0xCB},   // blinking light cyan on red
      {4, 11, 0x34},   // red on cyan: background 11 is 3
      {30, 11, 0xBE},  // blinking yellow on cyan
      {0, 10, 0x20},   // black on green
      {7, 0, 0x07},   {15, 15, 0x7F}, {16, 8, 0x80}, {31, 7, 0xFF},
  };
  for (const ColourCase& c : cases) {
    TestConsole t;
    SetColors(t.console, c.foreground, c.background);
    EXPECT_EQ(t.console.state.attribute, c.attribute) << c.foreground << "," << c.background;
    EXPECT_EQ(t.console.state.foreground, c.foreground);
    EXPECT_EQ(t.console.state.background, c.background);
  }
}

TEST(SetColors, OutOfRangeIsIllegalAndChangesNothing) {
  // 65536 + 7 would pass as 7 if cut to 16 bits, so the range has to be checked on the full int.
  const int cases[][2] = {{32, 0}, {0, 16}, {-1, 0}, {0, -1}, {65536 + 7, 0}, {-32768, 0}};
  for (const auto& c : cases) {
    TestConsole t;
    // Valid colours go in first, so a refused call that had stored either argument would show as
    // something other than 0x4B.
    SetColors(t.console, 11, 4);
    ExpectIllegalFunctionCall([&] { SetColors(t.console, c[0], c[1]); });
    EXPECT_EQ(t.console.state.attribute, 0x4B) << c[0] << "," << c[1];
  }
}

TEST(ClearScreen, BlanksAllRowsInTheCurrentColours) {
  const ColourCase cases[] = {{4, 11, 0x34}, {0, 10, 0x20}};
  for (const ColourCase& c : cases) {
    TestConsole t;
    // Row 25 is filled because ClearScreen must blank it too, unlike the form feed, which stops at
    // row 24.
    FillRow(t.console.state, 25, 'x');
    t.console.state.cursor_row = 7;
    t.console.state.cursor_column = 33;
    SetColors(t.console, c.foreground, c.background);
    ClearScreen(t.console);
    ExpectWholeScreen(t.console.state, c.attribute);
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(TrimmedRow(t.console.state, row), "");
    EXPECT_EQ(t.console.state.cursor_row, 1);
    EXPECT_EQ(t.console.state.cursor_column, 1);
    EXPECT_FALSE(t.console.state.cursor_visible);
  }
}

TEST(ClearScreen, TellsTheDisplayFirst) {
  TestConsole t;
  WriteText(t.console, "gone");
  ClearScreen(t.console);
  ASSERT_EQ(t.display.cleared_screens.size(), 1u);
  // The recorded screen still starts with the 'g' of "gone", which proves the display was called
  // before the cells were blanked. Its indices count from 0.
  EXPECT_EQ(t.display.cleared_screens[0][0][0].character, 'g');
}

TEST(ClearScreen, DrawsTheKeyLabelLineWhileShown) {
  TestConsole t;
  t.console.state.key_label_line_shown = true;
  SetColors(t.console, 0, 10);
  ClearScreen(t.console);
  EXPECT_EQ(RowText(t.console.state, 25), kKeyLabels);
  // The labels take the current colours as well, so all 25 rows share one attribute.
  ExpectWholeScreen(t.console.state, 0x20);
}

TEST(MoveCursor, AcceptsTheScreenAndRow25OnlyWithoutKeyLabels) {
  TestConsole t;
  MoveCursor(t.console, 25, 1);
  EXPECT_EQ(t.console.state.cursor_row, 25);
  MoveCursor(t.console, 24, 80);
  EXPECT_EQ(t.console.state.cursor_row, 24);
  EXPECT_EQ(t.console.state.cursor_column, 80);
  // The flag is set directly, without drawing: MoveCursor goes by the flag, not by what row 25
  // holds.
  t.console.state.key_label_line_shown = true;
  ExpectIllegalFunctionCall([&] { MoveCursor(t.console, 25, 1); });
  EXPECT_EQ(t.console.state.cursor_row, 24);
}

TEST(MoveCursor, RefusesPositionsOffTheScreen) {
  // Each pair breaks one limit of rows 1 to 25 and columns 1 to 80. Column 81 can be reached by
  // writing, but not asked for here.
  const int cases[][2] = {{0, 1}, {1, 0}, {1, 81}, {26, 1}, {-1, 5}, {5, -1}};
  for (const auto& c : cases) {
    TestConsole t;
    ExpectIllegalFunctionCall([&] { MoveCursor(t.console, c[0], c[1]); });
  }
}

TEST(WriteText, EightyCharactersThenANewLineMoveDownOneRow) {
  TestConsole t;
  MoveCursor(t.console, 3, 1);
  WriteText(t.console, std::string(80, 'a'));
  EXPECT_EQ(t.console.state.cursor_row, 3);
  // The full row does not move the cursor down yet. If it did, the empty WriteLine that follows
  // would end on row 5 and leave a blank row between.
  EXPECT_EQ(t.console.state.cursor_column, 81);
  WriteLine(t.console, "");
  EXPECT_EQ(t.console.state.cursor_row, 4);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  EXPECT_EQ(RowText(t.console.state, 3), std::string(80, 'a'));
}

TEST(WriteText, ATextThatDoesNotFitStartsOnTheNextRow) {
  TestConsole t;
  MoveCursor(t.console, 5, 60);
  // Columns 60 to 80 hold only 21 characters, so the 30 are not split: all of them go to row 6 and
  // row 5 stays blank.
  WriteText(t.console, std::string(30, 'b'));
  EXPECT_EQ(TrimmedRow(t.console.state, 5), "");
  EXPECT_EQ(TrimmedRow(t.console.state, 6), std::string(30, 'b'));
  EXPECT_EQ(t.console.state.cursor_row, 6);
  EXPECT_EQ(t.console.state.cursor_column, 31);
}

TEST(WriteText, ATextThatJustFitsStaysOnTheRow) {
  TestConsole t;
  MoveCursor(t.console, 5, 60);
  WriteText(t.console, std::string(21, 'c'));  // columns 60 to 80
  EXPECT_EQ(RowText(t.console.state, 5, 60), std::string(21, 'c'));
  EXPECT_EQ(t.console.state.cursor_column, 81);
  WriteText(t.console, "d");  // nothing is left on the row
  EXPECT_EQ(RowText(t.console.state, 6, 1, 1), "d");
}

TEST(WriteText, ALongTextFromColumnOneWraps) {
  TestConsole t;
  MoveCursor(t.console, 2, 1);
  // A text wider than a row gains nothing from a new line, so it starts where it is and breaks at
  // the edge: 80 on row 2, 5 on row 3.
  WriteText(t.console, std::string(85, 'e'));
  EXPECT_EQ(RowText(t.console.state, 2), std::string(80, 'e'));
  EXPECT_EQ(TrimmedRow(t.console.state, 3), "eeeee");
  EXPECT_EQ(t.console.state.cursor_column, 6);
}

TEST(WriteText, TheEmptyTextAlwaysFits) {
  TestConsole t;
  WriteText(t.console, std::string(80, 'f'));
  // The cursor is at column 81 with no room left, yet a text of length 0 needs none and must not
  // trigger the pending new line.
  WriteText(t.console, "");
  EXPECT_EQ(t.console.state.cursor_row, 1);
  EXPECT_EQ(t.console.state.cursor_column, 81);
}

TEST(WriteText, UsesTheCurrentAttribute) {
  TestConsole t;
  SetColors(t.console, 27, 4);
  WriteText(t.console, "hi");
  EXPECT_EQ(AttributeAt(t.console.state, 1, 1), 0xCB);
  EXPECT_EQ(AttributeAt(t.console.state, 1, 2), 0xCB);
  EXPECT_EQ(AttributeAt(t.console.state, 1, 3), 0x07);
}

TEST(NewLine, OnRow24ScrollsRowsOneTo24Only) {
  TestConsole t;
  // '@' + row gives 'A' for row 1 up to 'Y' for row 25, so each row's letter tells where it came
  // from after the scroll.
  for (int row = 1; row <= kRows; ++row)
    FillRow(t.console.state, row, static_cast<char>('@' + row));
  SetColors(t.console, 4, 11);
  MoveCursor(t.console, 24, 10);
  WriteLine(t.console, "");
  EXPECT_EQ(t.console.state.cursor_row, 24);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  EXPECT_EQ(RowText(t.console.state, 1), std::string(80, 'B'));   // row 1 is lost
  EXPECT_EQ(RowText(t.console.state, 23), std::string(80, 'X'));  // old row 24
  EXPECT_EQ(TrimmedRow(t.console.state, 24), "");
  // The freed row takes the current colours, while row 25 below keeps its letters and its 0x07.
  EXPECT_EQ(AttributeAt(t.console.state, 24, 1), 0x34);
  EXPECT_EQ(RowText(t.console.state, 25), std::string(80, 'Y'));
  EXPECT_EQ(AttributeAt(t.console.state, 25, 1), 0x07);
}

TEST(NewLine, OnRow25ScrollsAndGoesToRow24) {
  TestConsole t;
  FillRow(t.console.state, 1, 'a');
  FillRow(t.console.state, 25, 'z');
  // Row 25 lies outside the scrolled area, so a new line there moves rows 1 to 24 up and puts the
  // cursor back on row 24.
  MoveCursor(t.console, 25, 40);
  NewLine(t.console);
  EXPECT_EQ(t.console.state.cursor_row, 24);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  EXPECT_EQ(TrimmedRow(t.console.state, 1), "");
  EXPECT_EQ(RowText(t.console.state, 25), std::string(80, 'z'));
}

TEST(NewLine, BelowRow24MovesDown) {
  TestConsole t;
  MoveCursor(t.console, 23, 40);
  NewLine(t.console);
  EXPECT_EQ(t.console.state.cursor_row, 24);
  EXPECT_EQ(t.console.state.cursor_column, 1);
}

TEST(WriteNumberLine, MeasuresTheTextWithItsSpace) {
  // " 12.5" and a space: six columns.
  TestConsole t;
  // Columns 75 to 80 are exactly six, so the number stays on row 4. The cursor then waits at
  // column 81, and the line end takes it to row 5, not 6.
  MoveCursor(t.console, 4, 75);
  WriteNumberLine(t.console, 12.5f);
  EXPECT_EQ(RowText(t.console.state, 4, 75), " 12.5 ");
  EXPECT_EQ(t.console.state.cursor_row, 5);
  EXPECT_EQ(t.console.state.cursor_column, 1);

  MoveCursor(t.console, 8, 76);  // five columns left: the text alone would fit
  WriteNumberLine(t.console, 12.5f);
  EXPECT_EQ(TrimmedRow(t.console.state, 8), "");
  EXPECT_EQ(RowText(t.console.state, 9, 1, 6), " 12.5 ");
  EXPECT_EQ(t.console.state.cursor_row, 10);
  EXPECT_EQ(t.console.state.cursor_column, 1);
}

// Tab stops are at columns 1, 9, 17, 25 and so on. The steps build on each other, each starting
// where the last one left the cursor.
TEST(WriteCharacters, ControlCharacters) {
  TestConsole t;
  ConsoleState& s = t.console.state;
  MoveCursor(t.console, 3, 1);
  WriteCharacters(t.console, "\t");
  EXPECT_EQ(s.cursor_column, 9);
  WriteCharacters(t.console, "\t");  // at a stop already: on to the next one
  EXPECT_EQ(s.cursor_column, 17);
  // "ab" ends at column 19, and the tab fills up to the stop at 25.
  WriteCharacters(t.console, "ab\t");
  EXPECT_EQ(s.cursor_column, 25);
  EXPECT_EQ(RowText(s, 3, 1, 25), std::string(16, ' ') + "ab" + std::string(6, ' ') + " ");

  WriteCharacters(t.console, "\a");
  EXPECT_EQ(t.display.bells, 1);
  EXPECT_EQ(s.cursor_column, 25);

  WriteCharacters(t.console, "\n");
  EXPECT_EQ(s.cursor_row, 4);
  EXPECT_EQ(s.cursor_column, 1);
  // A carriage return moves down a row as well, just like the line feed before it.
  WriteCharacters(t.console, "x\r");
  EXPECT_EQ(s.cursor_row, 5);
  EXPECT_EQ(s.cursor_column, 1);

  WriteCharacters(t.console, "\x1c\x1c\x1f");  // right, right, down
  EXPECT_EQ(s.cursor_row, 6);
  EXPECT_EQ(s.cursor_column, 3);
  WriteCharacters(t.console, "\x1d\x1e");  // left, up
  EXPECT_EQ(s.cursor_row, 5);
  EXPECT_EQ(s.cursor_column, 2);

  WriteCharacters(t.console, "\x01");  // shown as its own symbol
  EXPECT_EQ(RowText(s, 5, 2, 1), "\x01");

  WriteCharacters(t.console, "\v");
  EXPECT_EQ(s.cursor_row, 1);
  EXPECT_EQ(s.cursor_column, 1);
}

TEST(WriteCharacters, TabNearTheRightEdge) {
  TestConsole t;
  MoveCursor(t.console, 3, 74);
  WriteCharacters(t.console, "\t");  // to column 81: past the edge, not yet a new line
  EXPECT_EQ(t.console.state.cursor_row, 3);
  EXPECT_EQ(t.console.state.cursor_column, 81);
  // The pending new line is carried out first, then the tab runs from column 1 of row 4 to column
  // 9.
  WriteCharacters(t.console, "\t");
  EXPECT_EQ(t.console.state.cursor_row, 4);
  EXPECT_EQ(t.console.state.cursor_column, 9);
}

TEST(WriteCharacters, CursorMovesPassRowEndsButNeverScroll) {
  TestConsole t;
  FillRow(t.console.state, 1, 'a');
  MoveCursor(t.console, 4, 80);
  WriteCharacters(t.console, "\x1c");
  EXPECT_EQ(t.console.state.cursor_row, 5);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  WriteCharacters(t.console, "\x1d");
  EXPECT_EQ(t.console.state.cursor_row, 4);
  EXPECT_EQ(t.console.state.cursor_column, 80);
  MoveCursor(t.console, 24, 80);
  // At the bottom right corner neither right nor down has anywhere to go. The letters in row 1,
  // checked at the end, would be gone had either one scrolled.
  WriteCharacters(t.console, "\x1c\x1f");
  EXPECT_EQ(t.console.state.cursor_row, 24);
  MoveCursor(t.console, 1, 1);
  WriteCharacters(t.console, "\x1d\x1e");
  EXPECT_EQ(t.console.state.cursor_row, 1);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  EXPECT_EQ(RowText(t.console.state, 1), std::string(80, 'a'));
}

TEST(WriteCharacters, FormFeedBlanksRowsOneTo24) {
  TestConsole t;
  FillRow(t.console.state, 1, 'a');
  FillRow(t.console.state, 24, 'b');
  // Row 25 must survive the form feed, in contrast to ClearScreen.
  FillRow(t.console.state, 25, 'c');
  SetColors(t.console, 0, 10);
  MoveCursor(t.console, 12, 12);
  WriteCharacters(t.console, "\f");
  EXPECT_EQ(TrimmedRow(t.console.state, 1), "");
  EXPECT_EQ(TrimmedRow(t.console.state, 24), "");
  EXPECT_EQ(AttributeAt(t.console.state, 24, 80), 0x20);
  EXPECT_EQ(RowText(t.console.state, 25), std::string(80, 'c'));
  EXPECT_EQ(t.console.state.cursor_row, 1);
  EXPECT_EQ(t.console.state.cursor_column, 1);
}

TEST(DrawKeyLabelLine, ShownAndHidden) {
  TestConsole t;
  SetColors(t.console, 11, 4);
  t.console.state.key_label_line_shown = true;
  DrawKeyLabelLine(t.console);
  EXPECT_EQ(RowText(t.console.state, 25), kKeyLabels);
  EXPECT_EQ(AttributeAt(t.console.state, 25, 80), 0x4B);
  t.console.state.key_label_line_shown = false;
  // One function serves both cases: with the flag off it blanks row 25, so it has to be called
  // again after the flag changes.
  DrawKeyLabelLine(t.console);
  EXPECT_EQ(RowText(t.console.state, 25), std::string(80, ' '));
}

}  // namespace
}  // namespace emecalc::testing

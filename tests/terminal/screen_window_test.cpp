#include "terminal/screen_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_text.h"

namespace emecalc {
namespace {

std::vector<int> Rows(int first, int last) {
  std::vector<int> rows;
  for (int row = first; row <= last; ++row) rows.push_back(row);
  return rows;
}

std::vector<int> Joined(std::vector<int> rows, const std::vector<int>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// The rows that hold text on the program's screens (rows from 1): the introduction's six
// lines, the nine labels and its pause prompt; the results' nine values and their prompt;
// the nine entries with the report of a failed solve and the pause prompt under it.
const std::vector<int> kIntroduction = Joined(Joined(Rows(1, 6), Rows(10, 18)), {22});
const std::vector<int> kResults = Joined(Rows(10, 18), {22});
const std::vector<int> kReport = Joined(Rows(10, 18), {20, 22});
constexpr int kKeyLabelRow = 25;

TEST(WindowOffset, ChoosesTheWindowThatHoldsTheCursorAndShowsTheMostText) {
  struct Case {
    const char* name;
    int terminal_rows;
    std::vector<int> text_rows;
    int cursor_row;
    int first_row_shown;  // worked out by hand from the rule, counting the rows of each window
  };
  const std::vector<Case> cases = {
      // 25 rows and more: the whole screen.
      {"25 rows", 25, {25}, 25, 1},
      {"40 rows", 40, {25}, 25, 1},
      // 24 rows: the rule of the default window.
      {"24: row 25 blank, cursor above", 24, {10}, 10, 1},
      {"24: the key label line", 24, {10, kKeyLabelRow}, 10, 2},
      {"24: cursor on a blank row 25", 24, {}, 25, 2},
      {"24: rows 1 and 25 both in use", 24, {1, 5, kKeyLabelRow}, 5, 2},
      {"24: row 1 in use, row 25 blank", 24, {1, 5}, 5, 1},
      {"24: the cursor on row 1 stays in view", 24, {1, kKeyLabelRow}, 1, 1},
      {"24: nothing at all", 24, {}, 1, 1},
      // 23 rows, a tmux pane under its status line.
      {"23: introduction", 23, kIntroduction, 23, 1},
      {"23: first entry", 23, {10}, 10, 1},
      {"23: results", 23, kResults, 23, 1},
      {"23: results with the key label line", 23, Joined(kResults, {kKeyLabelRow}), 23, 3},
      {"23: report, at its pause", 23, kReport, 22, 1},
      {"23: report, at the end", 23, kReport, 23, 1},
      // 22 rows.
      {"22: introduction", 22, kIntroduction, 23, 2},
      {"22: entry with the key label line", 22, {10, kKeyLabelRow}, 10, 4},
      {"22: report, at its pause", 22, kReport, 22, 1},
      {"22: report, at the end", 22, kReport, 23, 2},
      // 20 rows, the fewest.
      {"20: introduction", 20, kIntroduction, 23, 4},
      {"20: first entry", 20, {10}, 10, 1},
      {"20: results", 20, kResults, 23, 4},
      {"20: results with the key label line", 20, Joined(kResults, {kKeyLabelRow}), 23, 6},
      {"20: closing question", 20, {12}, 12, 1},
      {"20: closing question with the key label line", 20, {12, kKeyLabelRow}, 12, 6},
      {"20: report, at its pause", 20, kReport, 22, 3},
      {"20: report, at the end", 20, kReport, 23, 4},
      {"20: equal text at both ends", 20, {1, kKeyLabelRow}, 12, 6},
      {"20: the cursor's row wins over more text", 20, Rows(1, 10), 25, 6},
      // Fewer rows, for the screen that replaces the notice at the end.
      {"10: the cursor's row", 10, {}, 23, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen{};
    for (int row : c.text_rows) testing::Put(screen, row, 40, "x");
    EXPECT_EQ(WindowOffset(screen, c.cursor_row, c.terminal_rows) + 1, c.first_row_shown);
  }
}

TEST(WindowOffset, OnTwentyFourRowsIsTheRuleOfTheDefaultWindow) {
  // Rows 1 to 24 while row 25 is blank and the cursor is above it, rows 2 to 25 otherwise;
  // except that the cursor's row is never hidden, which that rule did when the cursor was on
  // row 1 and row 25 held something.
  for (const bool first_row_text : {false, true}) {
    for (const bool middle_text : {false, true}) {
      for (const bool last_row_text : {false, true}) {
        for (int cursor = 1; cursor <= 25; ++cursor) {
          SCOPED_TRACE("row 1 " + std::to_string(first_row_text) + ", row 12 " +
                       std::to_string(middle_text) + ", row 25 " + std::to_string(last_row_text) +
                       ", cursor on row " + std::to_string(cursor));
          Screen screen{};
          if (first_row_text) testing::Put(screen, 1, 1, "text");
          if (middle_text) testing::Put(screen, 12, 20, "text");
          if (last_row_text) testing::Put(screen, 25, 1, "1       2");
          const int old_rule = !last_row_text && cursor < 25 ? 0 : 1;
          const int expected = cursor == 1 ? 0 : old_rule;
          EXPECT_EQ(WindowOffset(screen, cursor, 24), expected);
        }
      }
    }
  }
}

TEST(WindowOffset, OnlyCharactersOtherThanBlanksCountAsText) {
  Screen screen{};
  // Row 25 in another colour, and with the PC's other two blanks, holds no text.
  for (Cell& cell : screen[24]) cell = Cell{0, 0xCE};
  screen[24][0].character = 255;
  EXPECT_EQ(WindowOffset(screen, 10, 24), 0);
  screen[24][79].character = '.';
  EXPECT_EQ(WindowOffset(screen, 10, 24), 1);
}

}  // namespace
}  // namespace emecalc

// The program on terminals of 20 to 24 rows, each next to the same program on a terminal of
// the screen's full 25 rows: after every step the short terminal must show, cell by cell, the
// rows of the whole screen that the window rule chooses, and the cursor in its place.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "expected_screens.h"
#include "pty_terminal.h"

namespace emecalc::e2e {
namespace {

struct Terminal {
  int rows;
  const char* term;
};

// The heights under test, the columns of WindowStep::first_row in this order.
constexpr std::array<Terminal, 5> kTerminals = {{
    {24, "xterm-256color"},  // the default window of most terminals
    {23, "tmux-256color"},   // a tmux pane in a default window, under its status line
    {22, "xterm-256color"},
    {20, "xterm-256color"},  // the fewest rows that show the screen
    {20, "linux"},           // scrolls one row at a time, with no sequence for several
}};
constexpr std::array<int, 5> kHeightColumn = {0, 1, 2, 3, 3};

// One step of the run: the keys typed, what the whole screen shows when the step is done, and
// the first row of the screen that each short terminal must show then. The first rows are
// worked out by hand: of the windows that hold the cursor's row, the one with the most rows
// holding text; of equals, the one reaching the lowest text; then the highest.
struct WindowStep {
  std::string name;
  std::string keys;
  int row;  // on the whole screen: this row shows this text from this column
  int column;
  std::string text;
  std::array<int, 4> first_row;  // for 24, 23, 22 and 20 rows
};

std::string Label(int i) { return std::string(kLabels[static_cast<std::size_t>(i - 1)]); }

std::vector<WindowStep> Steps() {
  return {
      // Rows 1-6, 10-18 and 22 hold text; the hidden cursor is on row 23.
      {"introduction", "", 22, kLabelColumn, std::string(kPausePrompt), {1, 1, 2, 4}},
      // Row 10 alone, with the cursor.
      {"first entry", " ", LabelRow(1), kLabelColumn, Label(1) + "? ", {1, 1, 1, 1}},
      // Rows 10 and 25.
      {"Ctrl-T shows the key label line", "\x14", 25, 1, KeyLabelLine(), {2, 3, 4, 6}},
      {"Ctrl-T hides it again", "\x14", LabelRow(1), kLabelColumn, Label(1) + "? ", {1, 1, 1, 1}},
      // Rows 10-18, "Redo from start" on row 20 and the new prompt, with the cursor, on row 21.
      {"eight entries and a rejected ninth",
       "500\r1\r22\r252\r22\r.5\r.8\r50\rx\r",
       20,
       1,
       "Redo from start",
       {1, 1, 1, 2}},
      // Rows 10-18 and 22; the hidden cursor on row 23.
      {"results", "-1\r", LabelRow(9), kLabelColumn, Label(9) + " 7.527573", {1, 1, 2, 4}},
      // Row 12 with the cursor.
      {"closing question", " ", 12, 27, std::string(kClosingQuestion), {1, 1, 1, 1}},
      // Rows 12 and 25.
      {"Ctrl-T in the closing question", "\x14", 25, 1, KeyLabelLine(), {2, 3, 4, 6}},
      // Rows 10 and 25: the key label line stays for the rest of the program.
      {"another run", "y\r", LabelRow(1), kLabelColumn, Label(1) + "? ", {2, 3, 4, 6}},
      // No power at all, the signal-to-noise ratio unknown: rows 10-18, the report on row 20,
      // the pause prompt with the cursor on row 22, and row 25.
      {"a fatal report",
       "0\r1\r22\r252\r22\r.5\r.8\r50\r-1\r",
       22,
       1,
       "Hit any key to return to system",
       {2, 3, 4, 6}},
  };
}

// Where the short terminal differs from rows first.. of the whole screen (cells and cursor);
// empty when it does not.
std::string Difference(const PtyProgram& short_terminal, const PtyProgram& whole, int first) {
  for (int row = 1; row <= short_terminal.rows(); ++row) {
    for (int column = 1; column <= 80; ++column) {
      const ScreenCell a = short_terminal.CellAt(row, column);
      const ScreenCell b = whole.CellAt(first + row - 1, column);
      const bool blank_a = a.text.empty() || a.text == " ";
      const bool blank_b = b.text.empty() || b.text == " ";
      if ((a.text != b.text && !(blank_a && blank_b)) || a.foreground != b.foreground ||
          a.background != b.background || a.bold != b.bold || a.blink != b.blink ||
          a.reverse != b.reverse)
        return "terminal row " + std::to_string(row) + ", column " + std::to_string(column) +
               ": \"" + a.text + "\" against \"" + b.text + "\" of screen row " +
               std::to_string(first + row - 1) + " (" + short_terminal.RowText(row) + " | " +
               whole.RowText(first + row - 1) + ")";
    }
  }
  const CursorState a = short_terminal.Cursor();
  const CursorState b = whole.Cursor();
  if (a.visible != b.visible) return "cursor visibility";
  if (a.visible && (a.row != b.row - first + 1 || a.column != b.column))
    return "cursor at " + std::to_string(a.row) + ", " + std::to_string(a.column) +
           " against screen row " + std::to_string(b.row) + ", column " + std::to_string(b.column);
  return {};
}

void ExpectWindow(PtyProgram& short_terminal, PtyProgram& whole, int first) {
  SCOPED_TRACE("first row shown " + std::to_string(first));
  short_terminal.WaitFor([&] { return Difference(short_terminal, whole, first).empty(); });
  EXPECT_EQ(Difference(short_terminal, whole, first), "");
}

class ShortTerminal : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ShortTerminal, ShowsTheChosenWindowOfEveryScreenCellByCell) {
  const Terminal terminal = kTerminals[GetParam()];
  const std::size_t height = static_cast<std::size_t>(kHeightColumn[GetParam()]);
  PtyOptions whole_options;
  whole_options.term = terminal.term;
  PtyOptions short_options = whole_options;
  short_options.rows = terminal.rows;
  PtyProgram whole(whole_options);
  PtyProgram short_terminal(short_options);

  for (const WindowStep& step : Steps()) {
    SCOPED_TRACE(step.name);
    whole.Type(step.keys);
    short_terminal.Type(step.keys);
    ASSERT_TRUE(whole.WaitForText(step.row, step.column, step.text));
    ASSERT_TRUE(whole.WaitUntilWaitingForKey());
    ASSERT_TRUE(short_terminal.WaitUntilWaitingForKey());
    ExpectWindow(short_terminal, whole, step.first_row[height]);
  }
  // A key ends the program; the key label line goes, and with it row 25's text: rows 10-18,
  // 20 and 22 hold text, the cursor is on row 23.
  EXPECT_EQ(whole.PressUntilExit(VTERM_KEY_ENTER), 1);
  EXPECT_EQ(short_terminal.PressUntilExit(VTERM_KEY_ENTER), 1);
  constexpr std::array<int, 4> kFirstRowAtTheEnd = {1, 1, 2, 4};
  ExpectWindow(short_terminal, whole, kFirstRowAtTheEnd[height]);
}

// The test's name for a terminal, such as 23RowsTmux256color.
std::string TerminalName(const ::testing::TestParamInfo<std::size_t>& parameter) {
  const Terminal terminal = kTerminals[parameter.param];
  std::string name = std::to_string(terminal.rows) + "Rows";
  bool upper = true;
  for (const char* c = terminal.term; *c != '\0'; ++c) {
    if (*c == '-') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Heights, ShortTerminal,
                         ::testing::Range<std::size_t>(0, kTerminals.size()), TerminalName);

}  // namespace
}  // namespace emecalc::e2e

// The program on a pseudo-terminal read through a terminal emulator: what a user at an
// xterm-like terminal sees and types.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <regex>

#include "expected_screens.h"
#include "pty_terminal.h"

namespace emecalc::e2e {
namespace {

// The PC colour numbers in the terminal's palette, from the two palettes' colour names:
// the PC counts blue, green, cyan, red; the terminal red, green, yellow, blue.
int TerminalColour(int pc_colour) {
  constexpr int kTerminalIndex[16] = {
      0,  // black
      4,  // blue
      2,  // green
      6,  // cyan
      1,  // red
      5,  // magenta
      3,  // brown (the terminal's yellow)
      7,  // light grey (the terminal's white)
      8,  // dark grey (bright black)
      12, 10, 14, 9, 13,
      11,  // yellow (bright yellow)
      15,  // bright white
  };
  return kTerminalIndex[pc_colour];
}

void ExpectColours(const PtyProgram& program, int row, int column, int pc_foreground,
                   int pc_background, bool blinking) {
  SCOPED_TRACE("cell at row " + std::to_string(row) + ", column " + std::to_string(column));
  const ScreenCell cell = program.CellAt(row, column);
  EXPECT_EQ(cell.foreground, TerminalColour(pc_foreground));
  EXPECT_EQ(cell.background, TerminalColour(pc_background));
  EXPECT_EQ(cell.blink, blinking);
}

// The terminal as the program found it: modes, a visible cursor in the terminal's own shape,
// normal cursor keys, default colours, and the program's drawing still on the main screen.
void ExpectTerminalHandedBack(PtyProgram& program) {
  const termios& before = program.modes_at_start();
  const termios after = program.modes_now();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
  EXPECT_TRUE(program.Cursor().visible);
  EXPECT_EQ(program.Cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_FALSE(program.cursor_keys_in_application_mode());
  EXPECT_TRUE(program.pen_is_default());
  EXPECT_FALSE(program.used_alternate_screen());
}

// Starts the program and leaves the introduction with a key, at the first entry.
void StartAtFirstEntry(PtyProgram& program) {
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  ASSERT_TRUE(program.Cursor().visible);
}

// Types a value and Enter for parameter i, and waits for the next prompt.
void EnterValue(PtyProgram& program, int i, std::string_view text) {
  program.Type(text);
  ASSERT_TRUE(program.WaitForText(LabelRow(i), EntryColumn(i), text)) << "parameter " << i;
  program.Press(VTERM_KEY_ENTER);
  if (i < 9) {
    ASSERT_TRUE(program.WaitForText(LabelRow(i + 1), kLabelColumn,
                                    std::string(kLabels[static_cast<std::size_t>(i)]) + "? "));
  }
}

bool CursorAt(const PtyProgram& program, int row, int column) {
  return program.Cursor().row == row && program.Cursor().column == column;
}

TEST(TerminalEndToEnd, WorkedExampleTypedAsKeys) {
  PtyProgram program;
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  for (int line = 0; line < 6; ++line) {
    std::string expected(kIntroduction[static_cast<std::size_t>(line)]);
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(program.RowText(line + 1), expected);
  }
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(program.RowText(LabelRow(i)), Indented(kLabels[static_cast<std::size_t>(i - 1)], 20));
  ExpectColours(program, 1, 1, 11, 4, false);
  ExpectColours(program, 25, 80, 11, 4, false);
  ExpectColours(program, 22, kLabelColumn, 11, 4, true);  // the introduction's pause blinks
  EXPECT_FALSE(program.Cursor().visible);
  program.Press(FunctionKey(1));  // F1 is a key with a text: it ends the pause

  // 1: x00, Home, Del, Ins, 5 makes 500; the cursor is a thin line, then a block in insert mode.
  ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1)));
  EXPECT_TRUE(program.Cursor().visible);
  EXPECT_EQ(program.Cursor().shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  ExpectColours(program, 10, kLabelColumn, 11, 4, false);
  program.Type("x00");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "x00"));
  program.Press(VTERM_KEY_HOME);
  program.Press(VTERM_KEY_DEL);
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "00 "));
  program.Press(VTERM_KEY_INS);
  ASSERT_TRUE(
      program.WaitFor([&] { return program.Cursor().shape == VTERM_PROP_CURSORSHAPE_BLOCK; }));
  EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1)));
  program.Type("5");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "500 "));
  program.Press(VTERM_KEY_ENTER);

  // 2: F1 is ignored without a beep.
  ASSERT_TRUE(program.WaitForText(11, kLabelColumn, std::string(kLabels[1]) + "? "));
  program.Type("1");
  program.Press(FunctionKey(1));
  EnterValue(program, 2, "");
  EXPECT_EQ(program.RowText(11), Indented(std::string(kLabels[1]) + "? 1", 20));
  EXPECT_EQ(program.bells(), 0);

  // 3: 2, Left, Ins, 2 makes 22.
  program.Type("2");
  program.Press(VTERM_KEY_LEFT);
  program.Press(VTERM_KEY_INS);
  EnterValue(program, 3, "2");
  EXPECT_EQ(program.RowText(12), Indented(std::string(kLabels[2]) + "? 22", 20));

  // 4: "9 252", Ctrl-Left twice to the start, Del twice makes 252.
  program.Type("9 252");
  ASSERT_TRUE(program.WaitForText(13, EntryColumn(4), "9 252"));
  program.Press(VTERM_KEY_LEFT, VTERM_MOD_CTRL);
  ASSERT_TRUE(program.WaitFor([&] { return CursorAt(program, 13, EntryColumn(4) + 2); }));
  program.Press(VTERM_KEY_LEFT, VTERM_MOD_CTRL);
  ASSERT_TRUE(program.WaitFor([&] { return CursorAt(program, 13, EntryColumn(4)); }));
  program.Press(VTERM_KEY_DEL);
  program.Press(VTERM_KEY_DEL);
  EnterValue(program, 4, "252");
  EXPECT_EQ(program.RowText(13), Indented(std::string(kLabels[3]) + "? 252", 20));

  // 5: Right at the end of the line adds a blank, which the number does not mind.
  program.Type("22");
  program.Press(VTERM_KEY_RIGHT);
  ASSERT_TRUE(program.WaitFor([&] { return CursorAt(program, 14, EntryColumn(5) + 3); }));
  EnterValue(program, 5, "");

  // 6: Up is refused with a beep.
  program.Type(".5");
  program.Press(VTERM_KEY_UP);
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 1; }));
  EnterValue(program, 6, "");

  EnterValue(program, 7, ".8");
  EnterValue(program, 8, "50");
  EnterValue(program, 9, "-1");

  // The results: the solved signal-to-noise ratio highlighted, blinking yellow on cyan.
  ASSERT_TRUE(program.WaitForText(18, kLabelColumn, std::string(kLabels[8]) + " 7.527573"));
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  for (int i = 1; i <= 9; ++i) {
    const auto index = static_cast<std::size_t>(i - 1);
    EXPECT_EQ(program.RowText(LabelRow(i)),
              Indented(std::string(kLabels[index]) + std::string(kWorkedExampleResults[index]), 20))
        << "parameter " << i;
  }
  ExpectColours(program, 1, 1, 4, 3, false);
  ExpectColours(program, 10, kLabelColumn, 4, 3, false);
  ExpectColours(program, 17, kLabelColumn, 4, 3, false);
  ExpectColours(program, 18, kLabelColumn, 14, 3, true);
  // ... up to the blank after the number: label, " 7.527573" and one blank.
  const int after_number = kLabelColumn + static_cast<int>(kLabels[8].size()) + 9;
  ExpectColours(program, 18, after_number, 14, 3, true);
  ExpectColours(program, 18, after_number + 1, 4, 3, false);
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ExpectColours(program, 22, kLabelColumn, 4, 3, false);  // the results' pause does not blink
  EXPECT_FALSE(program.Cursor().visible);
  program.Type(" ");

  // The closing question, black on green, answered n.
  ASSERT_TRUE(program.WaitForText(12, 27, kClosingQuestion));
  ExpectColours(program, 12, 27, 0, 2, false);
  ExpectColours(program, 1, 1, 0, 2, false);
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_TRUE(CursorAt(program, 12, 27 + 19));
  program.Type("n");
  program.Press(VTERM_KEY_ENTER);
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.RowText(12), Indented(std::string(kClosingQuestion) + "n", 27));
  EXPECT_TRUE(CursorAt(program, 13, 1));
  EXPECT_EQ(program.bells(), 1);
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, CtrlTShowsAndHidesTheKeyLabelLine) {
  PtyProgram program;
  StartAtFirstEntry(program);
  program.Type("\x14");  // Ctrl-T
  ASSERT_TRUE(program.WaitForText(25, 1, KeyLabelLine()));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  ExpectColours(program, 25, 1, 11, 4, false);
  EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1)));
  program.Type("\x14");
  ASSERT_TRUE(program.WaitFor([&] { return program.RowText(25).empty(); }));
  // Shown once more, it is hidden again when the program ends.
  program.Type("\x14");
  ASSERT_TRUE(program.WaitForText(25, 1, KeyLabelLine()));
  program.Type("\x03");
  EXPECT_EQ(program.PressUntilExit(VTERM_KEY_ENTER), 130);
  EXPECT_EQ(program.RowText(25), "");
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, CtrlCBreaksIntoTheEntry) {
  PtyProgram program;
  StartAtFirstEntry(program);
  program.Type("50");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "50"));
  program.Press(VTERM_KEY_LEFT);
  program.PressCharacter('c', VTERM_MOD_CTRL);
  ASSERT_TRUE(program.WaitForText(11, 1, "Hit any key to return to system"));
  EXPECT_EQ(program.RowText(10), Indented(std::string(kLabels[0]) + "? 50*Break*", 20));
  EXPECT_EQ(program.PressUntilExit(VTERM_KEY_ENTER), 130);
  EXPECT_TRUE(CursorAt(program, 12, 1));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, SigintFromOutsideIsCtrlBreak) {
  PtyProgram program;
  StartAtFirstEntry(program);
  program.Type("7");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "7"));
  program.Signal(SIGINT);
  ASSERT_TRUE(program.WaitForText(11, 1, "Hit any key to return to system"));
  EXPECT_EQ(program.RowText(10), Indented(std::string(kLabels[0]) + "? 7*Break*", 20));
  EXPECT_EQ(program.PressUntilExit(VTERM_KEY_ENTER), 130);
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, FatalReportWaitsForAKey) {
  PtyProgram program;
  StartAtFirstEntry(program);
  // No power at all, with the signal-to-noise ratio unknown: its logarithm cannot be taken.
  const std::array<std::string_view, 9> entries = {"0",  "1",  "22", "252", "22",
                                                   ".5", ".8", "50", "-1"};
  for (int i = 1; i <= 9; ++i) EnterValue(program, i, entries[static_cast<std::size_t>(i - 1)]);
  ASSERT_TRUE(program.WaitForText(22, 1, "Hit any key to return to system"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_EQ(program.RowText(19), "");
  EXPECT_TRUE(std::regex_match(
      program.RowText(20),
      std::regex("Illegal function call in module KOTA     at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << program.RowText(20);
  EXPECT_EQ(program.RowText(21), "");
  EXPECT_EQ(program.PressUntilExit(VTERM_KEY_ENTER), 1);
  EXPECT_TRUE(CursorAt(program, 23, 1));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, ResizesRedrawAndATooSmallTerminalShowsANotice) {
  PtyProgram program;
  StartAtFirstEntry(program);
  program.Type("12");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "12"));
  const std::string entry_row = Indented(std::string(kLabels[0]) + "? 12", 20);

  // Larger: the screen stays at the top-left, everything else blank.
  std::size_t before = program.output_bytes();
  program.Resize(30, 100);
  ASSERT_TRUE(program.WaitFor([&] { return program.output_bytes() > before; }));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_EQ(program.RowText(10), entry_row);
  EXPECT_EQ(program.CellAt(10, 81).background, -1);
  EXPECT_EQ(program.CellAt(30, 100).background, -1);
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(program.RowText(row), "") << "row " << row;
  ExpectColours(program, 25, 80, 11, 4, false);
  EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1) + 2));

  // Smaller than the screen: a notice with both sizes, broken between words to the width;
  // a key typed meanwhile is dropped with a beep.
  program.Resize(20, 60);
  ASSERT_TRUE(
      program.WaitForText(1, 1, "Please enlarge the terminal to 80 columns by 20 rows; it has"));
  EXPECT_EQ(program.RowText(2), "60 by 20.");
  EXPECT_FALSE(program.Cursor().visible);
  const int bells = program.bells();
  program.Type("3");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == bells + 1; }));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_EQ(program.RowText(10), "");

  // Back to 80 by 25: the whole screen again, as it was.
  program.Resize(25, 80);
  ASSERT_TRUE(program.WaitForText(10, kLabelColumn, std::string(kLabels[0]) + "? 12"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  for (int row = 1; row <= 25; ++row) {
    if (row == 10) continue;
    EXPECT_EQ(program.RowText(row), "") << "row " << row;
    ExpectColours(program, row, 1, 11, 4, false);
  }
  EXPECT_EQ(program.RowText(10), entry_row);
  EXPECT_TRUE(program.Cursor().visible);
  EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1) + 2));
  program.Press(VTERM_KEY_ENTER);
  ASSERT_TRUE(program.WaitForText(11, kLabelColumn, std::string(kLabels[1]) + "? "));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

// Enters the worked example and waits at the results screen.
void EnterTheWorkedExample(PtyProgram& program) {
  StartAtFirstEntry(program);
  for (int i = 1; i <= 9; ++i)
    EnterValue(program, i, kWorkedExampleEntries[static_cast<std::size_t>(i - 1)]);
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
}

TEST(TerminalEndToEnd, EightColourTerminalShowsBrightForegroundsAsBold) {
  PtyOptions options;
  options.term = "xterm";
  PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  // Light cyan on red: cyan in bold.
  ScreenCell cell = program.CellAt(1, 1);
  EXPECT_EQ(cell.foreground, TerminalColour(3));
  EXPECT_EQ(cell.background, TerminalColour(4));
  EXPECT_TRUE(cell.bold);
  EXPECT_TRUE(program.CellAt(22, kLabelColumn).blink);
  EnterTheWorkedExample(program);
  // The highlight, yellow on cyan, is brown in bold; red on cyan is not bold.
  cell = program.CellAt(18, kLabelColumn);
  EXPECT_EQ(cell.foreground, TerminalColour(6));
  EXPECT_EQ(cell.background, TerminalColour(3));
  EXPECT_TRUE(cell.bold);
  EXPECT_TRUE(cell.blink);
  cell = program.CellAt(17, kLabelColumn);
  EXPECT_EQ(cell.foreground, TerminalColour(4));
  EXPECT_FALSE(cell.bold);
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, MonochromeTerminalShowsTheHighlightInReverse) {
  PtyOptions options;
  options.term = "vt100";
  PtyProgram program(options);
  EnterTheWorkedExample(program);
  EXPECT_EQ(program.RowText(18), Indented(std::string(kLabels[8]) + " 7.527573", kLabelColumn));
  const ScreenCell highlight = program.CellAt(18, kLabelColumn);
  EXPECT_TRUE(highlight.reverse);
  EXPECT_EQ(highlight.foreground, -1);
  EXPECT_EQ(highlight.background, -1);
  const ScreenCell plain = program.CellAt(17, kLabelColumn);
  EXPECT_FALSE(plain.reverse);
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(plain.foreground, -1);
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText(12, 27, kClosingQuestion));
  program.Type("n\r");
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_TRUE(CursorAt(program, 13, 1));
}

// The colour numbers of every select-graphic-rendition sequence in the output: foregrounds
// and backgrounds of the 8, 16 and 256 colour forms (30-49, 90-107).
std::vector<int> ColourParameters(const std::string& output) {
  std::vector<int> colours;
  const std::regex sgr("\x1b\\[([0-9;:]*)m");
  for (auto match = std::sregex_iterator(output.begin(), output.end(), sgr);
       match != std::sregex_iterator(); ++match) {
    std::string parameters = (*match)[1];
    std::size_t start = 0;
    while (start <= parameters.size()) {
      const std::size_t end = std::min(parameters.find_first_of(";:", start), parameters.size());
      const std::string number = parameters.substr(start, end - start);
      const int value = number.empty() ? 0 : std::stoi(number);
      if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) colours.push_back(value);
      start = end + 1;
    }
  }
  return colours;
}

TEST(TerminalEndToEnd, NoColorDrawsInMonochromeWithTheHighlightInReverse) {
  PtyOptions options;
  options.extra_environment = {"NO_COLOR=1"};
  PtyProgram program(options);
  EnterTheWorkedExample(program);
  EXPECT_EQ(program.RowText(18), Indented(std::string(kLabels[8]) + " 7.527573", kLabelColumn));
  const ScreenCell highlight = program.CellAt(18, kLabelColumn);
  EXPECT_TRUE(highlight.reverse);
  EXPECT_EQ(highlight.foreground, -1);
  EXPECT_EQ(highlight.background, -1);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const ScreenCell cell = program.CellAt(row, column);
      ASSERT_EQ(cell.foreground, -1) << "row " << row << ", column " << column;
      ASSERT_EQ(cell.background, -1) << "row " << row << ", column " << column;
    }
  }
  EXPECT_EQ(ColourParameters(program.output()), std::vector<int>{});
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

TEST(TerminalEndToEnd, AnEmptyNoColorKeepsTheColours) {
  PtyOptions options;
  options.extra_environment = {"NO_COLOR="};
  PtyProgram program(options);
  EnterTheWorkedExample(program);
  // The highlight, yellow on cyan, blinking.
  ExpectColours(program, 18, kLabelColumn, 14, 3, true);
  EXPECT_NE(ColourParameters(program.output()), std::vector<int>{});
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

TEST(TerminalEndToEnd, StartsWithTheNoticeInATerminalOfNineteenRows) {
  PtyOptions options;
  options.rows = 19;
  PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(
      1, 1, "Please enlarge the terminal to 80 columns by 20 rows; it has 80 by 19."));
  program.Resize(25, 80);
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  EXPECT_EQ(program.RowText(1), kIntroduction[0]);
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

TEST(TerminalEndToEnd, SigtermEndsWithTheTerminalHandedBack) {
  PtyProgram program;
  StartAtFirstEntry(program);
  program.Press(VTERM_KEY_INS);
  program.Type("4");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "4"));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
  EXPECT_EQ(program.RowText(10), Indented(std::string(kLabels[0]) + "? 4", 20));
  EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1) + 1));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, SighupEndsWithTheTerminalHandedBack) {
  PtyProgram program;
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  program.Signal(SIGHUP);
  EXPECT_EQ(program.WaitForExit(), 129);
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, ClosingTheTerminalEndsTheProgram) {
  PtyProgram program;
  StartAtFirstEntry(program);
  program.CloseTerminal();  // the kernel hangs the terminal up: SIGHUP
  EXPECT_EQ(program.WaitForExit(), 129);
}

TEST(TerminalEndToEnd, RawKeysAndCharactersReachTheLine) {
  PtyProgram program;
  StartAtFirstEntry(program);
  const int column = EntryColumn(1);
  // Ctrl-Q, Ctrl-S, Ctrl-V, Ctrl-O and Ctrl-Z are typed into the line as their symbols; the
  // terminal neither stops its output nor suspends the program for them.
  program.Type("\x11\x13\x16\x0f\x1a");
  ASSERT_TRUE(program.WaitForText(10, column, "◄‼▬☼→"));
  // Code page 437 characters typed as Unicode; one it does not have is refused with a beep.
  program.Type("é£");
  ASSERT_TRUE(program.WaitForText(10, column, "◄‼▬☼→é£"));
  program.Type("€");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 1; }));
  // Alt with a function key, which arrives as one key code, is refused with a beep too.
  program.Press(FunctionKey(1), VTERM_MOD_ALT);
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 2; }));
  // Backspace, sent as 127, deletes; a lone Esc erases the line.
  program.Press(VTERM_KEY_BACKSPACE);
  ASSERT_TRUE(program.WaitForText(10, column, "◄‼▬☼→é "));
  program.Press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(program.WaitFor(
      [&] { return program.RowText(10) == Indented(std::string(kLabels[0]) + "?", 20); }));
  EXPECT_TRUE(CursorAt(program, 10, column));
  EnterValue(program, 1, "5");
  EXPECT_EQ(program.bells(), 2);
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

TEST(TerminalEndToEnd, ATypedKeySendsOnlyWhatChanged) {
  PtyProgram program;
  StartAtFirstEntry(program);
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  const std::size_t before = program.output_bytes();
  program.Type("5");
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "5"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  // One cell and the cursor: far from the 2000 cells of a repaint.
  const std::string sent = program.output().substr(before);
  EXPECT_LT(sent.size(), 40u) << sent;
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

// One step of typing: bytes as they are, or a key as the emulator encodes it.
struct Keystroke {
  std::string bytes;
  VTermKey key = VTERM_KEY_NONE;
  VTermModifier modifiers = VTERM_MOD_NONE;
};
Keystroke Bytes(std::string bytes) { return {std::move(bytes)}; }
Keystroke KeyPress(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE) {
  return {"", key, modifiers};
}

TEST(TerminalEndToEnd, TerminalKeysActAsTheLineEditorsKeys) {
  struct Case {
    const char* name;
    std::vector<Keystroke> keys;
    std::string line;  // the line afterwards
    int edit_position;
    int beeps;
  };
  const VTermModifier alt = VTERM_MOD_ALT;
  const VTermModifier ctrl = VTERM_MOD_CTRL;
  const VTermModifier shift = VTERM_MOD_SHIFT;
  const Case cases[] = {
      {"Ctrl-Right",
       {Bytes("ab cd"), KeyPress(VTERM_KEY_HOME), KeyPress(VTERM_KEY_RIGHT, ctrl)},
       "ab cd",
       3,
       0},
      {"Ctrl-Left", {Bytes("ab cd"), KeyPress(VTERM_KEY_LEFT, ctrl)}, "ab cd", 3, 0},
      {"Ctrl-End",
       {Bytes("ab cd"), KeyPress(VTERM_KEY_HOME), KeyPress(VTERM_KEY_RIGHT),
        KeyPress(VTERM_KEY_END, ctrl)},
       "a",
       1,
       0},
      {"End", {Bytes("ab"), KeyPress(VTERM_KEY_HOME), KeyPress(VTERM_KEY_END)}, "ab", 2, 0},
      {"Tab", {Bytes("a"), KeyPress(VTERM_KEY_TAB)}, "a       ", 8, 0},
      {"Ctrl-H", {Bytes("ab\x08")}, "a", 1, 0},
      {"Ctrl-backslash is Right", {Bytes("ab\x1c")}, "ab ", 3, 0},
      {"Ctrl-] is Left", {Bytes("ab\x1d")}, "ab", 1, 0},
      {"Del at the end", {Bytes("ab"), KeyPress(VTERM_KEY_DEL)}, "ab", 2, 0},
      {"F12", {Bytes("ab"), KeyPress(FunctionKey(12))}, "ab", 2, 0},
      {"Ctrl-Up", {Bytes("ab"), KeyPress(VTERM_KEY_UP, ctrl)}, "ab", 2, 0},
      {"PgUp", {Bytes("ab"), KeyPress(VTERM_KEY_PAGEUP)}, "ab", 2, 1},
      {"PgDn", {Bytes("ab"), KeyPress(VTERM_KEY_PAGEDOWN)}, "ab", 2, 1},
      {"Ctrl-PgUp", {Bytes("ab"), KeyPress(VTERM_KEY_PAGEUP, ctrl)}, "ab", 2, 1},
      {"Ctrl-Home", {Bytes("ab"), KeyPress(VTERM_KEY_HOME, ctrl)}, "ab", 2, 1},
      {"Shift-Tab", {Bytes("ab"), KeyPress(VTERM_KEY_TAB, shift)}, "ab", 2, 1},
      {"Shift-F1", {Bytes("ab"), KeyPress(FunctionKey(1), shift)}, "ab", 2, 1},
      {"Ctrl-F5", {Bytes("ab"), KeyPress(FunctionKey(5), ctrl)}, "ab", 2, 1},
      {"Alt-F12", {Bytes("ab"), KeyPress(FunctionKey(12), alt)}, "ab", 2, 1},
      // Esc and a character in one write, as a terminal multiplexer forwards an Esc it held
      // back: the Esc erases the line, the character is typed.
      {"Esc then 1 at once",
       {Bytes("ab"), Bytes("\x1b"
                           "1")},
       "1",
       1,
       0},
      {"Esc then x at once",
       {Bytes("ab"), Bytes("\x1b"
                           "x")},
       "x",
       1,
       0},
      {"Ctrl-2", {Bytes("ab"), Bytes(std::string(1, '\0'))}, "ab", 2, 1},
  };
  PtyProgram program;
  StartAtFirstEntry(program);
  const std::string prompt = Indented(std::string(kLabels[0]) + "? ", kLabelColumn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int beeps_before = program.bells();
    for (const Keystroke& k : c.keys) {
      if (k.key == VTERM_KEY_NONE) {
        program.Type(k.bytes);
      } else {
        program.Press(k.key, k.modifiers);
      }
    }
    ASSERT_TRUE(program.WaitUntilWaitingForKey());
    EXPECT_EQ(program.Text(10, 1, static_cast<int>(prompt.size() + c.line.size()) + 1),
              prompt + c.line + " ");
    EXPECT_TRUE(CursorAt(program, 10, EntryColumn(1) + c.edit_position))
        << "cursor in column " << program.Cursor().column;
    EXPECT_EQ(program.bells() - beeps_before, c.beeps);
    program.Press(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(program.WaitUntilWaitingForKey());
    ASSERT_TRUE(CursorAt(program, 10, EntryColumn(1)));
  }
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

// Reads what has arrived on a pipe so far, without waiting for more.
void ReadAvailable(int fd, std::string& into) {
  char buffer[4096];
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

TEST(TerminalEndToEnd, KeyboardStillWorksWithOutputRedirected) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  PtyOptions options;
  options.stdout_fd = out[1];
  PtyProgram program(options);
  close(out[1]);
  std::string transcript;
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  program.Type(" ");
  ASSERT_TRUE(program.WaitFor([&] {
    ReadAvailable(out[0], transcript);
    return transcript.find('\f') != std::string::npos;
  }));
  EXPECT_EQ(transcript.substr(0, transcript.find('\n')), kIntroduction[0]);
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  program.Type("42\x03");
  EXPECT_EQ(program.WaitForExit(), 130);  // no pause: the output is not the terminal
  ReadAvailable(out[0], transcript);
  close(out[0]);
  const std::string last_entry = Indented(std::string(kLabels[0]) + "? 42*Break*", 20) + "\n\f\n";
  EXPECT_TRUE(transcript.ends_with(last_entry)) << transcript;
  // Nothing was drawn on the terminal itself.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(program.RowText(row), "") << "row " << row;
  ExpectTerminalHandedBack(program);
  EXPECT_TRUE(CursorAt(program, 1, 1));
}

TEST(TerminalEndToEnd, KeysFromAFileAreDrawnOnTheTerminal) {
  const int input = TemporaryFileWith("\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n");
  PtyOptions options;
  options.stdin_fd = input;
  PtyProgram program(options);
  close(input);
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.RowText(12), Indented(std::string(kClosingQuestion) + "n", 27));
  ExpectColours(program, 12, 27, 0, 2, false);
  EXPECT_TRUE(CursorAt(program, 13, 1));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, CtrlCAtTheTerminalBreaksWhileTheKeysComeFromAPipe) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  PtyOptions options;
  options.stdin_fd = keys[0];
  PtyProgram program(options);
  close(keys[0]);
  ASSERT_EQ(write(keys[1], "\n50", 3), 3);
  ASSERT_TRUE(program.WaitForText(10, EntryColumn(1), "50"));
  program.Type("\x03");  // the terminal's interrupt key: a SIGINT, here a Ctrl-Break
  EXPECT_EQ(program.WaitForExit(), 130);
  close(keys[1]);
  EXPECT_EQ(program.RowText(10), Indented(std::string(kLabels[0]) + "? 50*Break*", 20));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, UnknownTerminalTypeEndsAtOnceLeavingTheTerminalAlone) {
  for (std::string term : {"emecalc-no-such-terminal", "dumb"}) {
    SCOPED_TRACE("TERM=" + term);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    PtyOptions options;
    options.term = term;
    options.stderr_fd = err[1];
    PtyProgram program(options);
    close(err[1]);
    EXPECT_EQ(program.WaitForExit(), 1);
    std::string message;
    ReadAvailable(err[0], message);
    close(err[0]);
    EXPECT_TRUE(message.starts_with("emecalc: ")) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_EQ(program.output_bytes(), 0u);
    const termios after = program.modes_now();
    EXPECT_EQ(after.c_lflag, program.modes_at_start().c_lflag);
  }
}

// ---- The default window of 80 by 24 -------------------------------------------------------

// One step of a run in a terminal of 24 rows: the keys typed, then the terminal's rows (from
// 1) as they must read once the program waits again (or has ended).
struct WindowStep {
  std::string name;
  std::string keys;
  std::vector<std::pair<int, std::string>> rows;
};

// The entry screen's row of parameter i with what was typed, as RowText reads it (no
// trailing blanks).
std::string EntryRow(int i, std::string_view typed) {
  std::string row =
      Indented(std::string(kLabels[static_cast<std::size_t>(i - 1)]) + "? " + std::string(typed),
               kLabelColumn);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

void RunWindowSteps(PtyProgram& program, const std::vector<WindowStep>& steps) {
  for (const WindowStep& step : steps) {
    SCOPED_TRACE(step.name);
    program.Type(step.keys);
    auto trimmed = [](std::string text) {
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    const bool shown = program.WaitFor([&] {
      for (const auto& [row, text] : step.rows)
        if (program.RowText(row) != trimmed(text)) return false;
      return true;
    });
    if (program.running()) {
      ASSERT_TRUE(program.WaitUntilWaitingForKey());
    }
    for (const auto& [row, text] : step.rows)
      EXPECT_EQ(program.RowText(row), trimmed(text)) << "terminal row " << row;
    ASSERT_TRUE(shown);
  }
}

// The worked example's keys: each entry and Enter, then the key that leaves the results.
std::string WorkedExampleKeys() {
  std::string keys;
  for (std::string_view entry : kWorkedExampleEntries) keys += std::string(entry) + "\r";
  return keys;
}

TEST(TerminalEndToEnd, WorkedExampleInAnEightyByTwentyFourWindowShowsRowsOneToTwentyFour) {
  PtyOptions options;
  options.rows = 24;
  PtyProgram program(options);
  std::vector<std::pair<int, std::string>> results;
  for (int i = 1; i <= 9; ++i) {
    const auto index = static_cast<std::size_t>(i - 1);
    results.emplace_back(LabelRow(i), Indented(std::string(kLabels[index]) +
                                                   std::string(kWorkedExampleResults[index]),
                                               kLabelColumn));
  }
  results.emplace_back(22, Indented(kPausePrompt, kLabelColumn));
  RunWindowSteps(
      program, {
                   {"introduction",
                    "",
                    {{1, std::string(kIntroduction[0])},
                     {LabelRow(1), Indented(kLabels[0], kLabelColumn)},
                     {22, Indented(kPausePrompt, kLabelColumn)},
                     {24, ""}}},
                   {"first entry", " ", {{1, ""}, {LabelRow(1), EntryRow(1, "")}}},
                   {"results", WorkedExampleKeys(), results},
                   {"closing question", " ", {{12, Indented(kClosingQuestion, 27).substr(0, 45)}}},
               });
  program.Type("n\r");
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.RowText(12), Indented(std::string(kClosingQuestion) + "n", 27));
  EXPECT_TRUE(CursorAt(program, 13, 1));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, KeyLabelLineAndBreakInAnEightyByTwentyFourWindowShowRowsTwoToTwentyFive) {
  PtyOptions options;
  options.rows = 24;
  PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  RunWindowSteps(
      program,
      {
          {"first entry", " ", {{LabelRow(1), EntryRow(1, "")}, {24, ""}}},
          // Row 25 in use: the terminal shows rows 2 to 25, so row 10 is on its row 9.
          {"Ctrl-T shows the key label line",
           "\x14",
           {{24, KeyLabelLine()}, {LabelRow(1) - 1, EntryRow(1, "")}}},
          {"typing with the line shown", "7", {{LabelRow(1) - 1, EntryRow(1, "7")}}},
          {"Ctrl-T hides it again", "\x14", {{24, ""}, {LabelRow(1), EntryRow(1, "7")}}},
          {"shown once more", "\x14", {{24, KeyLabelLine()}, {LabelRow(1) - 1, EntryRow(1, "7")}}},
          {"Ctrl-C breaks in",
           "\x03",
           {{LabelRow(1) - 1, EntryRow(1, "7*Break*")},
            {LabelRow(1), "Hit any key to return to system"},
            {24, KeyLabelLine()}}},
      });
  EXPECT_TRUE(CursorAt(program, LabelRow(1), 32));
  EXPECT_EQ(program.PressUntilExit(VTERM_KEY_ENTER), 130);
  // The end hides the key label line: rows 1 to 24 again, the cursor below the report.
  EXPECT_EQ(program.RowText(24), "");
  EXPECT_EQ(program.RowText(LabelRow(1)), EntryRow(1, "7*Break*"));
  EXPECT_EQ(program.RowText(LabelRow(1) + 1), "Hit any key to return to system");
  EXPECT_TRUE(CursorAt(program, LabelRow(1) + 2, 1));
  ExpectTerminalHandedBack(program);
}

TEST(TerminalEndToEnd, FatalReportInAnEightyByTwentyFourWindow) {
  PtyOptions options;
  options.rows = 24;
  PtyProgram program(options);
  StartAtFirstEntry(program);
  // No power at all, with the signal-to-noise ratio unknown: its logarithm cannot be taken.
  program.Type("0\r1\r22\r252\r22\r.5\r.8\r50\r-1\r");
  ASSERT_TRUE(program.WaitForText(22, 1, "Hit any key to return to system"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_TRUE(std::regex_match(
      program.RowText(20),
      std::regex("Illegal function call in module KOTA     at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << program.RowText(20);
  EXPECT_EQ(program.RowText(LabelRow(9)), EntryRow(9, "-1"));
  EXPECT_EQ(program.PressUntilExit(VTERM_KEY_ENTER), 1);
  EXPECT_TRUE(CursorAt(program, 23, 1));
  ExpectTerminalHandedBack(program);
}

// ---- Keys while the notice stands in place of the screen ----------------------------------

TEST(TerminalEndToEnd, KeysTypedWhileTheNoticeShowsAreDroppedWithABeep) {
  PtyOptions options;
  options.columns = 79;
  options.rows = 24;
  PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(1, 1, "Please enlarge the terminal to 80 columns by 20 rows;"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  // x, 5 and q beep and reach nothing; Ctrl-C becomes a Ctrl-Break, which a key pause ignores.
  program.Type("x5\x03q");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 3; }));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  program.Resize(24, 80);
  // Still the introduction, waiting for its key.
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_EQ(program.RowText(1), kIntroduction[0]);
  EXPECT_EQ(program.bells(), 3);
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  // In a line entry Ctrl-C still breaks in while the notice shows, and ends the program.
  program.Resize(24, 79);
  ASSERT_TRUE(program.WaitForText(1, 1, "Please enlarge the terminal"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  program.Type("4\x03");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 4; }));  // the 4
  // The pause after the report, unseen, takes no key but Ctrl-C either.
  program.WaitFor([] { return false; }, std::chrono::milliseconds(300));
  program.Type("x");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 5; }));
  EXPECT_TRUE(program.running());
  program.Type("\x03");
  EXPECT_EQ(program.WaitForExit(), 130);
  // The end draws what fits of the screen in place of the notice.
  EXPECT_EQ(program.RowText(LabelRow(1)), EntryRow(1, "*Break*").substr(0, 79));
  ExpectTerminalHandedBack(program);
}

// ---- Esc and the escape delay ---------------------------------------------------------------

TEST(TerminalEndToEnd, EscThenCharactersErasesTheLineWhateverTheTiming) {
  struct Case {
    std::string name;
    std::vector<std::string> environment;
    std::chrono::milliseconds pause;  // between the Esc and the digits; 0: one write
  };
  const std::vector<Case> cases = {
      {"in one write", {}, std::chrono::milliseconds(0)},
      {"after the escape delay", {}, std::chrono::milliseconds(300)},
      {"within a long ESCDELAY", {"ESCDELAY=2000"}, std::chrono::milliseconds(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions options;
    options.extra_environment = c.environment;
    PtyProgram program(options);
    StartAtFirstEntry(program);
    program.Type("abc");
    ASSERT_TRUE(program.WaitForText(LabelRow(1), EntryColumn(1), "abc"));
    if (c.pause.count() == 0) {
      program.Type(
          "\x1b"
          "500");
    } else {
      program.Type("\x1b");
      program.WaitFor([] { return false; }, c.pause);
      program.Type("500");
    }
    ASSERT_TRUE(program.WaitFor([&] { return program.RowText(LabelRow(1)) == EntryRow(1, "500"); }))
        << program.RowText(LabelRow(1));
    EXPECT_EQ(program.bells(), 0);
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 143);
  }
}

TEST(TerminalEndToEnd, EscDelayFromTheEnvironmentIsHonoured) {
  PtyOptions options;
  options.extra_environment = {"ESCDELAY=1500"};
  PtyProgram program(options);
  StartAtFirstEntry(program);
  program.Type("ab");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), EntryColumn(1), "ab"));
  program.Type("\x1b");
  // A lone Esc waits the whole delay for the rest of a key sequence before it acts.
  program.WaitFor([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(program.RowText(LabelRow(1)), EntryRow(1, "ab"));
  ASSERT_TRUE(program.WaitFor([&] { return program.RowText(LabelRow(1)) == EntryRow(1, ""); }));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

// ---- The locale's character set -------------------------------------------------------------

TEST(TerminalEndToEnd, PlainCLocaleSendsOnlyAsciiAndRefusesOtherCharacters) {
  PtyOptions options;
  options.extra_environment = {"LANG=C"};
  PtyProgram program(options);
  StartAtFirstEntry(program);
  // Ctrl-Q, Ctrl-S and Ctrl-Z are typed as the symbols of their codes.
  program.Type(
      "\x11\x13\x1a"
      "5");
  ASSERT_TRUE(program.WaitFor([&] { return program.Cursor().column == EntryColumn(1) + 4; }));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  // A character typed in UTF-8 means nothing in ASCII: refused with a beep.
  program.Type("\xc3\xa9");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() >= 1; }));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_EQ(program.Cursor().column, EntryColumn(1) + 4);
  // xterm's line-drawing set has no arrows: the ASCII stand-ins < ! > for ◄ ‼ →.
  EXPECT_EQ(program.Text(LabelRow(1), EntryColumn(1), 4), "<!>5");
  const std::string& sent = program.output();
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(),
                           [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

TEST(TerminalEndToEnd, LatinOneLocaleWritesAndReadsLatinOne) {
  // The build makes the locale in a folder of its own.
  const std::string locales = EMECALC_TEST_LOCALES;
  ASSERT_EQ(access((locales + "/de_DE.ISO-8859-1").c_str(), F_OK), 0) << locales;
  PtyOptions options;
  options.extra_environment = {"LANG=de_DE.ISO-8859-1", "LOCPATH=" + locales};
  options.utf8 = false;
  PtyProgram program(options);
  StartAtFirstEntry(program);
  const std::size_t before = program.output_bytes();
  // é and £ as a Latin-1 terminal sends them, then Ctrl-Q, whose symbol (a triangle) Latin-1
  // lacks.
  program.Type("\xe9\xa3\x11");
  ASSERT_TRUE(program.WaitFor([&] { return program.Cursor().column == EntryColumn(1) + 3; }));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  EXPECT_EQ(program.bells(), 0);
  const std::string sent = program.output().substr(before);
  // é and £ go out as the same Latin-1 bytes (the emulator cannot show Latin-1, so the bytes
  // are read); no byte is a C1 control (0x80 to 0x9F).
  EXPECT_NE(sent.find('\xe9'), std::string::npos) << sent;
  EXPECT_NE(sent.find('\xa3'), std::string::npos) << sent;
  EXPECT_TRUE(std::none_of(program.output().begin(), program.output().end(), [](char byte) {
    return static_cast<unsigned char>(byte) >= 0x80 && static_cast<unsigned char>(byte) < 0xA0;
  }));
  // A character that code page 437 lacks (Latin-1's ¤) is refused with a beep.
  program.Type("\xa4");
  ASSERT_TRUE(program.WaitFor([&] { return program.bells() == 1; }));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

// ---- A terminal type the terminfo database lacks ----------------------------------------------

TEST(TerminalEndToEnd, UnknownTerminalTypeOfAKnownFamilyUsesItsBaseEntry) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xterm-nosuchentry", "xterm-256color"},
      {"tmux-nosuchentry", "tmux-256color"},
      {"screen-nosuchentry", "screen"},
  };
  for (const auto& [term, entry] : cases) {
    SCOPED_TRACE("TERM=" + term);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    PtyOptions options;
    options.term = term;
    options.stderr_fd = err[1];
    PtyProgram program(options);
    close(err[1]);
    ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
    ASSERT_TRUE(program.WaitUntilWaitingForKey());
    std::string message;
    ReadAvailable(err[0], message);
    EXPECT_EQ(message, "");  // said only after the end
    program.Type(" ");
    ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
    // The signal comes while the entry waits for a key (an end during a blocked write says
    // the note too: see the ends' tests).
    ASSERT_TRUE(program.WaitUntilWaitingForKey());
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 143);
    ReadAvailable(err[0], message);
    close(err[0]);
    EXPECT_EQ(message, "emecalc: terminal type \"" + term +
                           "\" is not in the terminfo database; used \"" + entry + "\" instead\n");
    ExpectTerminalHandedBack(program);
  }
}

}  // namespace
}  // namespace emecalc::e2e

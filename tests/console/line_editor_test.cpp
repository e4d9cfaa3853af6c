/*
 * Tests the editing of one input line at two levels. The lower level feeds keys straight to
 * EditKey on a LineEditor made by BeginLine, and compares the line, edit position, cursor, insert
 * mode, bells and screen cells. The upper level runs EditLine against scripted keys, which adds
 * waiting, grouping of typed-ahead keys, breaks and the end of the input. BeginLine takes the
 * entry's start from the current cursor, so a test places the cursor before calling it. Redirected
 * input goes through the same editor but is taken byte by byte.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen_output.h"
#include "runtime/run_time_error.h"
#include "test_console.h"

namespace emecalc::testing {
namespace {

// Some control letters are these very keys: Ctrl('H') gives code 8 and equals kBackspace, and
// Ctrl('I') gives 9 and equals kTab. Others, such as Ctrl('K') for Home, are different key values
// that the editor has to map to the same action.
const Key kEnter = CharacterKey(13);
const Key kBackspace = CharacterKey(8);
const Key kTab = CharacterKey(9);
const Key kEsc = CharacterKey(27);
const Key kLeft = ExtendedKey(scan::kLeft);
const Key kRight = ExtendedKey(scan::kRight);
const Key kHome = ExtendedKey(scan::kHome);
const Key kEnd = ExtendedKey(scan::kEnd);
const Key kIns = ExtendedKey(scan::kInsert);
const Key kDel = ExtendedKey(scan::kDelete);
const Key kCtrlLeft = ExtendedKey(scan::kCtrlLeft);
const Key kCtrlRight = ExtendedKey(scan::kCtrlRight);
const Key kCtrlEnd = ExtendedKey(scan::kCtrlEnd);
const Key kUp = ExtendedKey(scan::kUp);
// Subtracting '@' (64) maps the characters '@' to '_' to the codes 0 to 31, so Ctrl('C') is 67 -
// 64 = 3 and Ctrl('^') is 30. Letters must be upper case: 'c' would give 35, the character '#'.
Key Ctrl(char letter) { return CharacterKey(static_cast<std::uint8_t>(letter - '@')); }

// Key sequences written as pieces: typed text and single keys.
std::vector<Key> Keys(std::initializer_list<std::vector<Key>> pieces) {
  // Pieces are joined in the order given, so a brace list of single keys can stand between two
  // typed texts.
  std::vector<Key> keys;
  for (const auto& piece : pieces) keys.insert(keys.end(), piece.begin(), piece.end());
  return keys;
}
std::vector<Key> T(const std::string& text) { return Typed(text); }

// Cell of line position i for a line that starts at row 3, column 1 (no scrolling).
std::string ShownLine(const ConsoleState& state, std::size_t length) {
  // Position 85, for example, is read from row 3 + 1 = 4, column 5 + 1 = 6. The mapping holds only
  // while the line still starts at row 3, column 1, so a case that scrolls the screen cannot use
  // it.
  std::string shown;
  for (std::size_t i = 0; i < length; ++i)
    shown += RowText(state, 3 + static_cast<int>(i / 80), static_cast<int>(i % 80) + 1, 1);
  return shown;
}

// Where the cursor stands: a row and a column, counted from 1.
struct Place {
  int row;
  int column;
};

// Keys typed into an entry that begins at row 3, column 1, and what they leave: the line, the
// edit position, the cursor's cell, the insert mode and the number of bells.
struct EditCase {
  std::string name;
  std::vector<Key> keys;
  std::string line;
  std::size_t position;
  Place cursor;
  bool insert_mode;
  int bells;
};

// Plays one case on a fresh console and compares the editor's own state with the screen, so that a
// line that is right in memory but drawn wrongly still fails. A key that ends the entry, such as
// Enter or Ctrl-C, cannot be part of a case.
void RunCase(const EditCase& c) {
  SCOPED_TRACE(c.name);
  TestConsole t;
  MoveCursor(t.console, 3, 1);
  LineEditor editor = BeginLine(t.console);
  // A failed ASSERT leaves only RunCase, so the remaining cases of the calling test still run.
  for (Key key : c.keys) ASSERT_EQ(EditKey(t.console, editor, key), EditStep::Editing);
  EXPECT_EQ(editor.line, c.line);
  EXPECT_EQ(editor.position, c.position);
  EXPECT_EQ(editor.insert_mode, c.insert_mode);
  EXPECT_EQ(t.display.bells, c.bells);
  // The screen shows the line, then blanks; the cursor stands at the edit position.
  EXPECT_EQ(ShownLine(t.console.state, c.line.size()), c.line);
  // 320 cells are the four rows 3 to 6, enough for the longest line of 255 characters, which ends
  // on row 6. Checking the cells behind the line catches characters left over after a deletion.
  EXPECT_EQ(ShownLine(t.console.state, 320).substr(c.line.size()),
            std::string(320 - c.line.size(), ' '));
  EXPECT_EQ(t.console.state.cursor_row, c.cursor.row);
  EXPECT_EQ(t.console.state.cursor_column, c.cursor.column);
}

const std::string kWords = "one two  three";  // words start at 0, 4 and 9; the end is 14
// 255 characters fill a line completely, while 250 leave room for five, fewer than the eight
// spaces a Tab can ask for.
const std::string k255(255, 'a');
const std::string k250(250, 'a');

// Covers the keys that edit, their control-code twins, the change between overwrite and insert,
// and the limit of 255 characters. Whether a key keeps or ends insert mode is part of its
// contract: Backspace, Del, Tab and a refused key keep it, while cursor movements, Esc and Ctrl-J
// end it, even when the cursor has nowhere to go.
TEST(EditKey, KeyTable) {
  // The cursor follows from the edit position p as row 3 + p / 80 and column p % 80 + 1. Position
  // 255 is therefore row 6, column 16, and position 248 is row 6, column 9. A Tab types spaces up
  // to the next multiple of 8, so from position 3 it types five and from position 8 it types
  // eight. In overwrite mode those spaces replace text: a Tab at the start of "abcdefghij" leaves
  // eight spaces and "ij".
  const EditCase cases[] = {
      {"typing", T("abc"), "abc", 3, {3, 4}, false, 0},
      {"overwrite replaces", Keys({T("abc"), {kHome}, T("x")}), "xbc", 1, {3, 2}, false, 0},
      {"overwrite appends at the end",
       Keys({T("ab"), {kLeft}, T("xyz")}),
       "axyz",
       4,
       {3, 5},
       false,
       0},
      {"insert", Keys({T("abc"), {kHome, kIns}, T("x")}), "xabc", 1, {3, 2}, true, 0},
      {"Ins then Left is overwrite", Keys({T("abc"), {kIns, kLeft}}), "abc", 2, {3, 3}, false, 0},
      {"Ins twice", Keys({T("a"), {kIns, kIns}}), "a", 1, {3, 2}, false, 0},
      {"Ctrl-R is Ins", Keys({T("ab"), {Ctrl('K'), Ctrl('R')}, T("x")}), "xab", 1, {3, 2}, true, 0},
      {"Backspace", Keys({T("abc"), {kBackspace}}), "ab", 2, {3, 3}, false, 0},
      {"Backspace inside", Keys({T("abc"), {kLeft, kBackspace}}), "ac", 1, {3, 2}, false, 0},
      {"Backspace at 0 deletes the first",
       Keys({T("abc"), {kHome, kBackspace}}),
       "bc",
       0,
       {3, 1},
       false,
       0},
      {"Backspace on an empty line", {kBackspace}, "", 0, {3, 1}, false, 0},
      {"Ctrl-H is Backspace", Keys({T("abc"), {Ctrl('H')}}), "ab", 2, {3, 3}, false, 0},
      {"Backspace keeps insert mode",
       Keys({T("abc"), {kIns, kBackspace}}),
       "ab",
       2,
       {3, 3},
       true,
       0},
      {"Del", Keys({T("abc"), {kHome, kDel}}), "bc", 0, {3, 1}, false, 0},
      {"Del at the end", Keys({T("abc"), {kDel}}), "abc", 3, {3, 4}, false, 0},
      {"Del keeps insert mode", Keys({T("abc"), {kHome, kIns, kDel}}), "bc", 0, {3, 1}, true, 0},
      {"Right", Keys({T("abc"), {kHome, kRight}}), "abc", 1, {3, 2}, false, 0},
      {"Right at the end types a space", Keys({T("ab"), {kRight}}), "ab ", 3, {3, 4}, false, 0},
      {"Right ends insert mode", Keys({T("ab"), {kHome, kIns, kRight}}), "ab", 1, {3, 2}, false, 0},
      {"Ctrl-\\ is Right", Keys({T("ab"), {kHome, CharacterKey(28)}}), "ab", 1, {3, 2}, false, 0},
      {"Ctrl-] is Left", Keys({T("ab"), {CharacterKey(29)}}), "ab", 1, {3, 2}, false, 0},
      {"Left at 0", {kLeft}, "", 0, {3, 1}, false, 0},
      {"Left ends insert mode at 0", {kIns, kLeft}, "", 0, {3, 1}, false, 0},
      {"Home", Keys({T("abc"), {kHome}}), "abc", 0, {3, 1}, false, 0},
      {"End", Keys({T("abc"), {kHome, kEnd}}), "abc", 3, {3, 4}, false, 0},
      {"Ctrl-K is Home", Keys({T("abc"), {Ctrl('K')}}), "abc", 0, {3, 1}, false, 0},
      {"Ctrl-N is End", Keys({T("abc"), {kHome, Ctrl('N')}}), "abc", 3, {3, 4}, false, 0},
      {"Home ends insert mode", Keys({T("abc"), {kIns, kHome}}), "abc", 0, {3, 1}, false, 0},
      {"Ctrl-Left to the last word", Keys({T(kWords), {kCtrlLeft}}), kWords, 9, {3, 10}, false, 0},
      {"Ctrl-Left over blanks",
       Keys({T(kWords), {kCtrlLeft, kCtrlLeft}}),
       kWords,
       4,
       {3, 5},
       false,
       0},
      {"Ctrl-Left to 0",
       Keys({T(kWords), {kCtrlLeft, kCtrlLeft, kCtrlLeft}}),
       kWords,
       0,
       {3, 1},
       false,
       0},
      {"Ctrl-Left inside a word",
       Keys({T("hello"), {kLeft, kLeft, kCtrlLeft}}),
       "hello",
       0,
       {3, 1},
       false,
       0},
      {"Ctrl-B is Ctrl-Left", Keys({T(kWords), {Ctrl('B')}}), kWords, 9, {3, 10}, false, 0},
      {"Ctrl-Right", Keys({T(kWords), {kHome, kCtrlRight}}), kWords, 4, {3, 5}, false, 0},
      {"Ctrl-Right twice",
       Keys({T(kWords), {kHome, kCtrlRight, kCtrlRight}}),
       kWords,
       9,
       {3, 10},
       false,
       0},
      {"Ctrl-Right to the end",
       Keys({T(kWords), {kHome, kCtrlRight, kCtrlRight, kCtrlRight}}),
       kWords,
       14,
       {3, 15},
       false,
       0},
      {"Ctrl-F is Ctrl-Right", Keys({T(kWords), {kHome, Ctrl('F')}}), kWords, 4, {3, 5}, false, 0},
      {"punctuation separates words",
       Keys({T("x+y=z"), {kHome, kCtrlRight}}),
       "x+y=z",
       2,
       {3, 3},
       false,
       0},
      {"Ctrl-Left over punctuation",
       Keys({T("x+y=z"), {kCtrlLeft, kCtrlLeft}}),
       "x+y=z",
       2,
       {3, 3},
       false,
       0},
      {"Ctrl-Left ends insert mode",
       Keys({T("ab cd"), {kIns, kCtrlLeft}}),
       "ab cd",
       3,
       {3, 4},
       false,
       0},
      {"Ctrl-End",
       Keys({T("abcdef"), {kHome, kRight, kRight, kCtrlEnd}}),
       "ab",
       2,
       {3, 3},
       false,
       0},
      {"Ctrl-E is Ctrl-End", Keys({T("abcdef"), {kHome, Ctrl('E')}}), "", 0, {3, 1}, false, 0},
      {"Esc", Keys({T("abc"), {kLeft, kEsc}}), "", 0, {3, 1}, false, 0},
      {"Ctrl-U is Esc", Keys({T("abc"), {Ctrl('U')}}), "", 0, {3, 1}, false, 0},
      {"Esc ends insert mode", Keys({T("abc"), {kIns, kEsc}}), "", 0, {3, 1}, false, 0},
      {"Tab on an empty line", {kTab}, std::string(8, ' '), 8, {3, 9}, false, 0},
      {"Tab after three",
       Keys({T("abc"), {kTab}}),
       "abc" + std::string(5, ' '),
       8,
       {3, 9},
       false,
       0},
      {"Tab at a stop",
       Keys({T("abcdefgh"), {kTab}}),
       "abcdefgh" + std::string(8, ' '),
       16,
       {3, 17},
       false,
       0},
      {"Tab overwrites", Keys({T("abcdefghij"), {kHome, kTab}}), "        ij", 8, {3, 9}, false, 0},
      {"Tab inserts", Keys({T("ab"), {kHome, kIns, kTab}}), "        ab", 8, {3, 9}, true, 0},
      {"Ctrl-I is Tab", Keys({T("a"), {Ctrl('I')}}), "a       ", 8, {3, 9}, false, 0},
      {"Ctrl-J does nothing but end insert mode",
       Keys({T("ab"), {kIns, Ctrl('J')}}),
       "ab",
       2,
       {3, 3},
       false,
       0},
      {"typed control codes",
       {Ctrl('A'), Ctrl('D'), Ctrl('O'), Ctrl('P'), Ctrl('Q'), Ctrl('S'), Ctrl('V'), Ctrl('W'),
        Ctrl('X'), Ctrl('Y'), Ctrl('Z'), CharacterKey(127)},
       "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x7f",
       12,
       {3, 13},
       false,
       0},
      {"codes 128 to 255", T("\x80\xfe\xff"), "\x80\xfe\xff", 3, {3, 4}, false, 0},
      {"code 253 is dropped", Keys({T("a"), {CharacterKey(253)}}), "a", 1, {3, 2}, false, 0},
      {"a refused key keeps insert mode", Keys({T("a"), {kIns, kUp}}), "a", 1, {3, 2}, true, 1},
      {"the 256th character", Keys({T(k255), T("b")}), k255, 255, {6, 16}, false, 1},
      {"inserting into a full line",
       Keys({T(k255), {kHome, kIns}, T("b")}),
       k255,
       0,
       {3, 1},
       true,
       1},
      {"overwriting in a full line",
       Keys({T(k255), {kHome}, T("b")}),
       "b" + k255.substr(1),
       1,
       {3, 2},
       false,
       0},
      {"Right at the end of a full line", Keys({T(k255), {kRight}}), k255, 255, {6, 16}, false, 1},
      // A Tab types its spaces one by one under the limit: those that fit go in, the first that
      // does not is refused with a beep, and the rest of that Tab's spaces are not typed.
      {"Tab at 250 types five spaces and beeps",
       Keys({T(k250), {kTab}}),
       k250 + std::string(5, ' '),
       255,
       {6, 16},
       false,
       1},
      {"Tab at 248 types seven spaces and beeps",
       Keys({T(std::string(248, 'a')), {kTab}}),
       std::string(248, 'a') + std::string(7, ' '),
       255,
       {6, 16},
       false,
       1},
      {"a key after a Tab that filled the line is refused",
       Keys({T(k250), {kTab}, T("x")}),
       k250 + std::string(5, ' '),
       255,
       {6, 16},
       false,
       2},
      {"Tab inserting into a line of 250",
       Keys({T(k250), {kHome, kIns, kTab}}),
       std::string(5, ' ') + k250,
       5,
       {3, 6},
       true,
       1},
      {"Tab overwriting in a full line",
       Keys({T(k255), {kHome, kTab}}),
       std::string(8, ' ') + k255.substr(8),
       8,
       {3, 9},
       false,
       0},
      {"Tab to 248",
       Keys({T(std::string(247, 'a')), {kTab}}),
       std::string(248 - 1, 'a') + " ",
       248,
       {6, 9},
       false,
       0},
  };
  for (const EditCase& c : cases) RunCase(c);
}

TEST(EditKey, RefusedKeysBeep) {
  const Key refused[] = {kUp,
                         ExtendedKey(scan::kDown),
                         Ctrl('^'),
                         Ctrl('_'),
                         Ctrl('G'),
                         Ctrl('L'),
                         ExtendedKey(scan::kCtrlHome),
                         ExtendedKey(scan::kCtrlPageDown),
                         ExtendedKey(scan::kPageUp),
                         ExtendedKey(scan::kPageDown),
                         ExtendedKey(scan::kCtrlPageUp),
                         ExtendedKey(scan::kShiftTab),
                         ExtendedKey(scan::kCtrlPrintScreen),
                         ExtendedKey(scan::kCtrl2),
                         ExtendedKey(30),    // Alt-A
                         ExtendedKey(50),    // Alt-M
                         ExtendedKey(120),   // Alt-1
                         ExtendedKey(131),   // Alt-=
                         ExtendedKey(84),    // Shift-F1
                         ExtendedKey(113),   // Alt-F10
                         ExtendedKey(135),   // Shift-F11
                         ExtendedKey(140)};  // Alt-F12
  for (Key key : refused) {
    // The key is pressed between the a and the b, so a wrong move to either side, a deletion or a
    // typed character would all show. Code and scan go into the name because the list gives the
    // keys no names of their own.
    RunCase({"refused code " + std::to_string(key.code) + " scan " + std::to_string(key.scan),
             Keys({T("ab"), {kLeft, key}}),
             "ab",
             1,
             {3, 2},
             false,
             1});
  }
}

TEST(EditKey, IgnoredKeysAreSilent) {
  // The expectations equal those for refused keys except for the bell count of 0. The plain
  // function keys are silent, although Shift-F1 and Alt-F10 beep.
  const Key ignored[] = {ExtendedKey(scan::kF1),  ExtendedKey(scan::kF10), ExtendedKey(scan::kF11),
                         ExtendedKey(scan::kF12), ExtendedKey(76),         ExtendedKey(1),
                         ExtendedKey(141)};
  for (Key key : ignored) {
    RunCase({"ignored scan " + std::to_string(key.scan),
             Keys({T("ab"), {kLeft, key}}),
             "ab",
             1,
             {3, 2},
             false,
             0});
  }
}

TEST(EditKey, EnterEndsTheEntryAnywhereAndEndsInsertMode) {
  TestConsole t;
  LineEditor editor = BeginLine(t.console);
  // Two steps left from position 3 leave the edit position at 1, inside the text, and Ins switches
  // insert mode on, so Enter has something to end.
  for (Key key : Keys({T("abc"), {kLeft, kLeft, kIns}}))
    EXPECT_EQ(EditKey(t.console, editor, key), EditStep::Editing);
  EXPECT_EQ(EditKey(t.console, editor, kEnter), EditStep::Entered);
  // Enter returns the whole line and does not cut it at the edit position.
  EXPECT_EQ(editor.line, "abc");
  EXPECT_FALSE(editor.insert_mode);
  // The cursor stays at position 1, which is column 2: EditKey does not move to a new line, that
  // is left to the caller.
  EXPECT_EQ(t.console.state.cursor_column, 2);
}

// Applies keys one at a time.
void Apply(TestConsole& t, LineEditor& editor, const std::vector<Key>& keys) {
  // The returned step is ignored, so this suits tests that look at the screen. A test that needs
  // the step calls EditKey itself.
  for (Key key : keys) EditKey(t.console, editor, key);
}

TEST(LineEditorScreen, RedrawBlanksOnlyTheCellsTheLineLeft) {
  TestConsole t;
  // The X cells mark what was on the row before the entry, so any cell that the editor touches
  // without need becomes visible.
  FillRow(t.console.state, 3, 'X');
  SetColors(t.console, 0, 10);
  MoveCursor(t.console, 3, 1);
  LineEditor editor = BeginLine(t.console);
  Apply(t, editor, Keys({T("abcdef"), {kHome, kDel, kDel}}));
  // Six cells were drawn and the line shrank to four characters, so exactly two cells are blanked
  // and the other 80 - 6 = 74 keep their X.
  EXPECT_EQ(RowText(t.console.state, 3), "cdef  " + std::string(74, 'X'));
  // Foreground 0 on background 10 is expected as 0x20: the background contributes its low three
  // bits, 10 - 8 = 2, in the high digit.
  EXPECT_EQ(AttributeAt(t.console.state, 3, 6), 0x20);  // blanked in the current colours
  EXPECT_EQ(AttributeAt(t.console.state, 3, 7), 0x07);  // never drawn: untouched
  EXPECT_EQ(t.console.state.cursor_column, 1);
}

TEST(LineEditorScreen, WrapsAtColumn80AndMovesOverRowEnds) {
  TestConsole t;
  // Columns 75 to 80 give the first row room for six characters, so ten typed digits split into
  // six and four.
  MoveCursor(t.console, 5, 75);
  LineEditor editor = BeginLine(t.console);
  Apply(t, editor, T("0123456789"));
  EXPECT_EQ(RowText(t.console.state, 5, 75), "012345");
  EXPECT_EQ(TrimmedRow(t.console.state, 6), "6789");
  EXPECT_EQ(t.console.state.cursor_row, 6);
  EXPECT_EQ(t.console.state.cursor_column, 5);
  // Five steps back from position 10 reach position 5, whose cell is column 75 + 5 = 80. The last
  // of these steps crosses from row 6 back to row 5.
  Apply(t, editor, {kLeft, kLeft, kLeft, kLeft, kLeft});
  EXPECT_EQ(t.console.state.cursor_row, 5);
  EXPECT_EQ(t.console.state.cursor_column, 80);
  Apply(t, editor, {kRight});
  EXPECT_EQ(t.console.state.cursor_row, 6);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  // Deleting the first digit shifts the other nine, so the 6 has to climb from the start of row 6
  // to column 80 of row 5, and the cell behind the 9 has to be blanked.
  Apply(t, editor, {kHome, kDel});  // the whole tail moves back over the row end
  EXPECT_EQ(RowText(t.console.state, 5, 75), "123456");
  EXPECT_EQ(TrimmedRow(t.console.state, 6), "789");
}

TEST(LineEditorScreen, TextEndingInColumn80LeavesTheCursorPastTheEdge) {
  TestConsole t;
  MoveCursor(t.console, 5, 78);
  // Three characters fill columns 78 to 80 exactly.
  LineEditor editor = BeginLine(t.console);
  Apply(t, editor, T("abc"));
  EXPECT_EQ(t.console.state.cursor_row, 5);
  // Column 81 records that the row is full while the wrap is still pending. Moving on at once
  // would scroll too early when the text ends on the last scrolling row.
  EXPECT_EQ(t.console.state.cursor_column, 81);
  // The next character carries out the pending wrap and lands in column 1 of row 6, which leaves
  // the cursor in column 2.
  Apply(t, editor, T("d"));
  EXPECT_EQ(RowText(t.console.state, 6, 1, 1), "d");
  EXPECT_EQ(t.console.state.cursor_row, 6);
  EXPECT_EQ(t.console.state.cursor_column, 2);
}

TEST(LineEditorScreen, ScrollsAndKeepsTrackOfTheLine) {
  TestConsole t;
  // Each row gets its own letter, from A on row 1 to Y on row 25, so the letters tell afterwards
  // which row moved where.
  for (int row = 1; row <= kRows; ++row)
    FillRow(t.console.state, row, static_cast<char>('@' + row));
  MoveCursor(t.console, 24, 75);
  LineEditor editor = BeginLine(t.console);
  Apply(t, editor, T("0123456789"));
  // The wrap past row 24 scrolls rows 1 to 24 up by one. The editor has to move its remembered
  // start row along, or the next redraw would write over the wrong row.
  EXPECT_EQ(editor.start_row, 23);
  EXPECT_EQ(RowText(t.console.state, 23), std::string(74, 'X') + "012345");
  EXPECT_EQ(TrimmedRow(t.console.state, 24), "6789");
  // W was the letter of row 23, so the rows above the entry moved up with it, while the Y below
  // shows that row 25 takes no part in the scrolling.
  EXPECT_EQ(RowText(t.console.state, 22), std::string(80, 'W'));
  EXPECT_EQ(RowText(t.console.state, 25), std::string(80, 'Y'));
  Apply(t, editor, {kHome});
  EXPECT_EQ(t.console.state.cursor_row, 23);
  EXPECT_EQ(t.console.state.cursor_column, 75);
  Apply(t, editor, {kDel});
  EXPECT_EQ(RowText(t.console.state, 23, 75), "123456");
  EXPECT_EQ(TrimmedRow(t.console.state, 24), "789");
  // Two more rows' worth: the line climbs two more rows.
  Apply(t, editor, {kEnd});
  Apply(t, editor, T(std::string(160, 'z')));
  // The line now has 9 + 160 = 169 characters: six on its first row, then 80, 80 and 3. It needs
  // four rows ending at row 24, so it starts at row 21, and the cursor follows the third character
  // in column 4.
  EXPECT_EQ(editor.start_row, 21);
  EXPECT_EQ(RowText(t.console.state, 21, 75), "123456");
  EXPECT_EQ(RowText(t.console.state, 22, 1, 3), "789");
  EXPECT_EQ(t.console.state.cursor_row, 24);
  EXPECT_EQ(t.console.state.cursor_column, 4);
}

TEST(LineEditorScreen, AnEntryPastTheRightEdgeBeginsOnTheNextRow) {
  TestConsole t;
  MoveCursor(t.console, 7, 1);
  // Eighty characters leave the cursor past the right edge of row 7, with the wrap still pending.
  WriteText(t.console, std::string(80, 'p'));
  LineEditor editor = BeginLine(t.console);
  // BeginLine resolves the pending wrap before any key arrives. Otherwise the start column would
  // be 81 and positions computed from it would be wrong.
  EXPECT_EQ(editor.start_row, 8);
  EXPECT_EQ(editor.start_column, 1);
  Apply(t, editor, T("q"));
  EXPECT_EQ(RowText(t.console.state, 8, 1, 1), "q");
}

TEST(LineEditorScreen, AnEntryOnRow25ContinuesOnRow24) {
  TestConsole t;
  FillRow(t.console.state, 1, 'a');
  MoveCursor(t.console, 25, 78);
  LineEditor editor = BeginLine(t.console);
  // Three characters fill row 25 up to column 80. Row 25 does not scroll, so the wrap scrolls rows
  // 1 to 24 and the text goes on in the freed row 24. The second part of the line then stands
  // above the first.
  Apply(t, editor, T("bcdef"));
  EXPECT_EQ(RowText(t.console.state, 25, 78), "bcd");
  EXPECT_EQ(TrimmedRow(t.console.state, 24), "ef");
  EXPECT_EQ(TrimmedRow(t.console.state, 1), "");  // scrolled once
  // Home has to return to row 25 even though the last characters are on row 24, so the start row
  // must not be shifted by this scroll as it is for an entry inside the scrolling rows.
  Apply(t, editor, {kHome});
  EXPECT_EQ(t.console.state.cursor_row, 25);
  EXPECT_EQ(t.console.state.cursor_column, 78);
}

TEST(LineEditorScreen, CtrlTDrawsAndHidesTheKeyLabelLine) {
  TestConsole t;
  SetColors(t.console, 11, 4);
  MoveCursor(t.console, 10, 20);
  LineEditor editor = BeginLine(t.console);
  Apply(t, editor, Keys({T("ab"), {kLeft, Ctrl('T')}}));
  EXPECT_TRUE(t.console.state.key_label_line_shown);
  // Ten labels of eight columns fill the row: label n starts at column 8 * (n - 1) + 1, which is
  // 17 for the third and 73 for the tenth.
  EXPECT_EQ(RowText(t.console.state, 25, 1, 18), "1       2       3 ");
  EXPECT_EQ(RowText(t.console.state, 25, 73, 8), "10      ");
  // The current colours make 4 * 16 + 11 = 0x4B, with the background in the high digit.
  EXPECT_EQ(AttributeAt(t.console.state, 25, 1), 0x4B);
  EXPECT_EQ(t.console.state.cursor_row, 10);
  // Drawing on row 25 must not disturb the entry: the cursor is back at edit position 1, column 20
  // + 1.
  EXPECT_EQ(t.console.state.cursor_column, 21);
  EXPECT_EQ(editor.line, "ab");
  Apply(t, editor, {Ctrl('T')});
  EXPECT_FALSE(t.console.state.key_label_line_shown);
  EXPECT_EQ(RowText(t.console.state, 25), std::string(80, ' '));
  // Hiding the labels blanks the row in the current colours and does not bring back older
  // attributes.
  EXPECT_EQ(AttributeAt(t.console.state, 25, 1), 0x4B);
  EXPECT_EQ(t.display.bells, 0);
}

TEST(LineEditorScreen, BreakKeysLeaveTheCursorAfterTheText) {
  // Ctrl-C arrives as the character with code 3 and Ctrl-Break as a key value of its own. Both
  // must end the entry in the same way.
  for (Key break_key : {Ctrl('C'), kCtrlBreak}) {
    TestConsole t;
    MoveCursor(t.console, 10, 20);
    LineEditor editor = BeginLine(t.console);
    Apply(t, editor, Keys({T("12"), {kHome}}));
    EXPECT_EQ(EditKey(t.console, editor, break_key), EditStep::Break);
    EXPECT_EQ(t.console.state.cursor_row, 10);
    // Home had put the edit position at column 20. A break moves the cursor behind the two typed
    // characters, to column 22, so that later output does not overwrite them.
    EXPECT_EQ(t.console.state.cursor_column, 22);
    EXPECT_FALSE(t.console.state.cursor_visible);
  }
}

// --- EditLine: the keys as they arrive -----------------------------------------------------

TEST(EditLine, ShowsTheCursorInTheShapeOfTheModeWhileWaiting) {
  TestConsole t;
  MoveCursor(t.console, 4, 10);
  // Four separate arrivals make EditLine wait four times, and the display records the cursor at
  // each of these waits.
  t.keys.Later("a").Later({kIns}).Later("b").Later("\r");
  EXPECT_EQ(t.Run(EditLine(t.console)), "ab");
  const auto& seen = t.display.presented_cursors;
  ASSERT_EQ(seen.size(), 4u);
  // Entry n is the cursor shown before batch n arrives. Ins is the second batch, so the block
  // shape first appears at the third wait, and the column stays at 11 there because Ins moves
  // nothing.
  const CursorShape shapes[] = {CursorShape::Underline, CursorShape::Underline,
                                CursorShape::LowerHalf, CursorShape::LowerHalf};
  const int columns[] = {10, 11, 11, 12};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(seen[i].visible) << i;
    EXPECT_EQ(seen[i].shape, shapes[i]) << i;
    EXPECT_EQ(seen[i].row, 4) << i;
    EXPECT_EQ(seen[i].column, columns[i]) << i;
  }
  // The cursor is visible only during the entry, so EditLine has to hide it again before it
  // returns.
  EXPECT_FALSE(t.console.state.cursor_visible);
}

TEST(EditLine, TheCursorIsAtTheEditPositionWhenEnterIsPressed) {
  TestConsole t;
  MoveCursor(t.console, 4, 75);
  t.keys.Later("0123456789").Later({kHome}).Later("\r");
  EXPECT_EQ(t.Run(EditLine(t.console)), "0123456789");
  EXPECT_EQ(t.console.state.cursor_row, 4);
  // The digits run over onto row 5, but Home went back to the start and Enter leaves the cursor
  // there. The caller uses this place to decide where its next output begins.
  EXPECT_EQ(t.console.state.cursor_column, 75);
}

// Keys typed at once arrive as groups of at most 16; a group that does not fit into the 255
// characters is refused whole, with one bell.
struct GroupCase {
  const char* name;
  std::string already;  // typed and taken before the group
  std::string group;    // typed at once
  std::string line;     // what Enter returns
  int bells;
};

TEST(EditLine, TypedAheadGroups) {
  // The limit is tested on a whole group: 240 + 16 = 256 is one too many, so all 16 are refused
  // with a single bell, while 239 + 16 = 255 just fits. Twenty keys split into 16 and 4, and the
  // second group is judged afresh: 240 + 4 = 244 fits. The text typed first also arrives in
  // groups, but stays within the limit.
  const GroupCase cases[] = {
      {"a group that does not fit is refused whole", std::string(240, 'a'), std::string(16, 'b'),
       std::string(240, 'a'), 1},
      {"refused even when part of it would fit", k250, "bcdefg", k250, 1},
      {"twenty keys: the first 16 do not fit, the last 4 do", std::string(240, 'a'),
       std::string(20, 'b'), std::string(240, 'a') + "bbbb", 1},
      {"16 keys that fit exactly", std::string(239, 'a'), std::string(16, 'b'),
       std::string(239, 'a') + std::string(16, 'b'), 0},
      {"the 256th character", k255, "b", k255, 1},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole t;
    t.keys.Later(c.already).Later(c.group).Later("\r");
    EXPECT_EQ(t.Run(EditLine(t.console)), c.line);
    EXPECT_EQ(t.display.bells, c.bells);
  }
}

TEST(EditLine, OtherKeysInsideTypedAheadKeysKeepTheirPlace) {
  TestConsole t;
  // Backspace turns "ab" into "a", "cd" makes it "acd", and after Home the x overwrites the a.
  // Collecting the text keys ahead of the editing keys would give a different line.
  t.keys.Now(Keys({T("ab"), {kBackspace}, T("cd"), {kHome}, T("x\r")}));
  EXPECT_EQ(t.Run(EditLine(t.console)), "xcd");
  EXPECT_TRUE(t.keys.exhausted());
}

TEST(EditLine, BreakKeysRaiseBreakRequested) {
  TestConsole t;
  MoveCursor(t.console, 6, 1);
  t.keys.Later("12").Later({kHome}).Later("\x03").Later("9");
  EXPECT_THROW(t.Run(EditLine(t.console)), BreakRequested);
  EXPECT_EQ(t.console.state.cursor_row, 6);
  // The two digits occupy columns 1 and 2, so column 3 shows that the cursor went behind the text
  // although Home had moved it to column 1.
  EXPECT_EQ(t.console.state.cursor_column, 3);
  EXPECT_FALSE(t.console.state.cursor_visible);
}

// Runs EditLine and expects it to fail for lack of input. An exception of another type is not
// caught and fails the calling test. The cursor check comes after the handler, since the cursor
// has to be hidden on this way out too.
void ExpectInputPastEndOfFile(TestConsole& t) {
  try {
    t.Run(EditLine(t.console));
    ADD_FAILURE() << "EditLine returned";
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.error, RunTimeError::InputPastEndOfFile);
  }
  EXPECT_FALSE(t.console.state.cursor_visible);
}

TEST(EditLine, TheEndOfTheInputDuringEntry) {
  for (bool console_keys : {false, true}) {
    SCOPED_TRACE(console_keys ? "keyboard" : "redirected");
    TestConsole t(console_keys);
    MoveCursor(t.console, 6, 10);
    t.keys.Later("123").Later({CharacterKey(29)});  // Ctrl-]: one position left
    ExpectInputPastEndOfFile(t);
    EXPECT_EQ(TrimmedRow(t.console.state, 6), std::string(9, ' ') + "123");
    EXPECT_EQ(t.console.state.cursor_row, 6);
    // After the step left the cursor was at column 12. The end of the input puts it behind the
    // whole text, 10 + 3 = 13, just as a break key does.
    EXPECT_EQ(t.console.state.cursor_column, 13);
  }
}

// --- Redirected input ----------------------------------------------------------------------

// The input drops the line feed of a DOS line end where it reads the bytes, so the line editor
// sees one key per line end: a line feed (Unix) or a carriage return (DOS, old Mac).
TEST(RedirectedEditLine, LineFeedAndCarriageReturnEachEndALine) {
  for (const char* input : {"ab\ncd\n\n", "ab\rcd\r\r"}) {
    // The third character is the first line end, so it tells the two inputs apart.
    SCOPED_TRACE(input[2] == '\r' ? "carriage returns" : "line feeds");
    TestConsole t(false);
    t.keys.Later(input);
    EXPECT_EQ(t.Run(EditLine(t.console)), "ab");
    EXPECT_EQ(t.Run(EditLine(t.console)), "cd");
    // The last line end follows directly on the one that closed "cd", so it yields an empty line.
    // Only the call after that meets the end of the input.
    EXPECT_EQ(t.Run(EditLine(t.console)), "");
    ExpectInputPastEndOfFile(t);
  }
}

TEST(RedirectedEditLine, ALineFeedThatReachesTheEditorIsEnterWhateverCameBefore) {
  // Pairing a line feed with the carriage return before it is the input's business alone.
  TestConsole t(false);
  // The keys are scripted directly, so nothing has paired the two codes. The carriage return ends
  // "ab", and the line feed then ends an empty line of its own.
  t.keys.Later("ab\r\ncd\n");
  EXPECT_EQ(t.Run(EditLine(t.console)), "ab");
  EXPECT_EQ(t.Run(EditLine(t.console)), "");
  EXPECT_EQ(t.Run(EditLine(t.console)), "cd");
}

TEST(RedirectedEditLine, EveryByteIsItsOwnKey) {
  // The same bytes that the keyboard would take as one refused group.
  TestConsole t(false);
  t.keys.Later(k250).Later("bcdefg").Later("\n");
  // Five of the six characters still fit, 250 + 5 = 255, and only the g is refused, with one bell.
  // From the keyboard the same six would be lost together.
  EXPECT_EQ(t.Run(EditLine(t.console)), k250 + "bcdef");
  EXPECT_EQ(t.display.bells, 1);
}

TEST(RedirectedEditLine, ALongLineKeepsItsFirst255Characters) {
  TestConsole t(false);
  t.keys.Later(std::string(255, 'a') + std::string(45, 'b') + "\ncd\n");
  EXPECT_EQ(t.Run(EditLine(t.console)), k255);
  // Of 300 characters the last 45 are refused one at a time, each with its own bell. The line feed
  // is still accepted when the line is full, so the next line is read correctly.
  EXPECT_EQ(t.display.bells, 45);
  EXPECT_EQ(t.Run(EditLine(t.console)), "cd");
}

TEST(RedirectedEditLine, CtrlBreakFromTheTerminalStillBreaks) {
  TestConsole t(false);
  // Ctrl-Break is not a byte of the redirected input, yet it has to interrupt the entry as it does
  // at the keyboard.
  t.keys.Later("ab").Later({kCtrlBreak});
  EXPECT_THROW(t.Run(EditLine(t.console)), BreakRequested);
  EXPECT_EQ(t.console.state.cursor_column, 3);
}

TEST(RedirectedEditLine, EditingCodesKeepTheirMeaning) {
  TestConsole t(false);
  // Backspace leaves "ab", code 29 steps back to position 1, and the x overwrites the b.
  t.keys.Later(
      "abc\b\x1d"
      "x\n");  // Backspace, Ctrl-] (left), overwrite
  EXPECT_EQ(t.Run(EditLine(t.console)), "ax");
}

}  // namespace
}  // namespace emecalc::testing

/*
 * Tests how a typed line becomes a number or a text field, and what the screen shows meanwhile.
 * ReadNumber and ReadText write a prompt with "? ", take a line from the line editor, and either
 * return its value or report the problem and ask again. The tests script the typed lines, then
 * compare the result, the rows of the dialogue and the final cursor, which has to be at the start
 * of a new row for the next output. ToUpper is checked on its own.
 */
#include "console/line_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_output.h"
#include "runtime/run_time_error.h"
#include "test_console.h"

namespace emecalc::testing {
namespace {

constexpr int kPromptRow = 10;
const std::string kLabel = "Receiver Bandwidth (Hz)";

// A number entry as the dialogue makes it: the label at row 10, column 20, then ReadNumber
// with the empty prompt.
float EnterNumber(TestConsole& t) {
  MoveCursor(t.console, kPromptRow, 20);
  WriteText(t.console, kLabel);
  return t.Run(ReadNumber(t.console, ""));
}

std::string TrimRight(std::string text) {
  // For a text of blanks only, the search returns npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct NumberCase {
  std::string typed;
  float value;
};

TEST(ReadNumber, AcceptedLines) {
  // Blanks do not count, not even between digits, so "1 00" is 100, and a line with nothing else
  // in it is accepted as 0.
  const NumberCase cases[] = {
      {" 12 ", 12.0f}, {"", 0.0f},       {"   ", 0.0f},    {"-5", -5.0f}, {"1 00", 100.0f},
      {".5", 0.5f},    {"1e3", 1000.0f}, {"&HFF", 255.0f}, {"5%", 5.0f},  {"-0", 0.0f},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    TestConsole t;
    t.keys.Later(c.typed).Later("\r");
    // The comparison is by value, so "-0" matches 0.0f whatever its sign bit.
    EXPECT_EQ(EnterNumber(t), c.value);
    // Both sides are trimmed, because a typed line may end in blanks or consist of nothing else.
    EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow),
              TrimRight(std::string(19, ' ') + kLabel + "? " + c.typed));
    EXPECT_EQ(t.console.state.cursor_row, kPromptRow + 1);
    EXPECT_EQ(t.console.state.cursor_column, 1);
    // A retry message would stand two rows below the prompt, so an empty row there shows that the
    // line was accepted at once.
    EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow + 2), "");
  }
}

TEST(ReadNumber, RightAtTheEndAddsASpaceThatIsSkipped) {
  TestConsole t;
  t.keys.Later("12").Later({ExtendedKey(scan::kRight)}).Later("\r");
  EXPECT_EQ(EnterNumber(t), 12.0f);
}

TEST(ReadNumber, ARejectedLineIsAskedAgainTwoRowsBelow) {
  for (const std::string typed : {"1,2", "12 x", "abc", "12abc", "1.2.3", "--5"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    TestConsole t;
    // The filled row shows that the retry skips the row below the entry without writing to it.
    FillRow(t.console.state, kPromptRow + 1, 'u');
    t.keys.Later(typed + "\r").Later("7\r");
    EXPECT_EQ(EnterNumber(t), 7.0f);
    const ConsoleState& s = t.console.state;
    EXPECT_EQ(TrimmedRow(s, kPromptRow), std::string(19, ' ') + kLabel + "? " + typed);
    EXPECT_EQ(RowText(s, kPromptRow + 1), std::string(80, 'u'));
    EXPECT_EQ(TrimmedRow(s, kPromptRow + 2), "Redo from start");
    // The label was written by the caller and the prompt is empty, so the second question is a
    // bare "? " at the left margin.
    EXPECT_EQ(TrimmedRow(s, kPromptRow + 3), "? 7");
    EXPECT_EQ(s.cursor_row, kPromptRow + 4);
    EXPECT_EQ(s.cursor_column, 1);
  }
}

TEST(ReadNumber, OverflowAndTypeMismatchComeOnTheirOwnRow) {
  const std::pair<std::string, std::string> cases[] = {
      {"1E39", "Overflow"},
      {"1E400", "Overflow"},
      {"5.5%", "Type mismatch"},
      {"40000%", "Type mismatch"},
  };
  for (const auto& [typed, message] : cases) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    TestConsole t;
    // The second entry is an empty line, which is accepted as 0 and ends the retries.
    t.keys.Later(typed + "\r").Later("\r");
    EXPECT_EQ(EnterNumber(t), 0.0f);
    const ConsoleState& s = t.console.state;
    EXPECT_EQ(TrimmedRow(s, kPromptRow + 1), "");
    EXPECT_EQ(TrimmedRow(s, kPromptRow + 2), message);
    EXPECT_EQ(TrimmedRow(s, kPromptRow + 3), "Redo from start");
    // The extra message takes the row where "Redo from start" stands after other rejected lines,
    // so the rest of the dialogue moves down by one row.
    EXPECT_EQ(TrimmedRow(s, kPromptRow + 4), "?");
    EXPECT_EQ(s.cursor_row, kPromptRow + 5);
  }
}

TEST(ReadNumber, RetriesAsOftenAsNeeded) {
  TestConsole t;
  t.keys.Later("x\r").Later("y\r").Later("-1\r");
  EXPECT_EQ(EnterNumber(t), -1.0f);
  // A rejected line moves the question down three rows: from row 10 to 13 and then to 16, with
  // each message one row above the new question.
  EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow + 2), "Redo from start");
  EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow), std::string(19, ' ') + kLabel + "? x");
  EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow + 3), "? y");
  EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow + 5), "Redo from start");
  EXPECT_EQ(TrimmedRow(t.console.state, kPromptRow + 6), "? -1");
}

TEST(ReadNumber, RedirectedLines) {
  TestConsole t(false);
  t.keys.Later("12\r34\n");
  // Both lines arrive together. The first call must stop at the carriage return and leave "34"
  // queued for the second.
  EXPECT_EQ(t.Run(ReadNumber(t.console, "")), 12.0f);
  EXPECT_EQ(t.Run(ReadNumber(t.console, "")), 34.0f);
  EXPECT_EQ(TrimmedRow(t.console.state, 1), "? 12");
  EXPECT_EQ(TrimmedRow(t.console.state, 2), "? 34");
}

TEST(ReadNumber, BreakLeavesTheCursorAfterTheTypedText) {
  TestConsole t;
  t.keys.Later("12").Later({ExtendedKey(scan::kLeft)}).Later({CharacterKey(3)});
  EXPECT_THROW(EnterNumber(t), BreakRequested);
  EXPECT_EQ(t.console.state.cursor_row, kPromptRow);
  // The 4 is "? " plus the two digits. The step left before Ctrl-C does not count, because a break
  // puts the cursor behind the text.
  EXPECT_EQ(t.console.state.cursor_column, 20 + static_cast<int>(kLabel.size()) + 4);
}

struct TextCase {
  std::string typed;
  std::string field;
};

TEST(ReadText, AcceptedLines) {
  // Outer blanks are dropped from a plain field but kept inside quotes. Quotes also protect a
  // comma, and a missing closing quote is accepted, with the field running to the end of the line.
  const TextCase cases[] = {
      {" y ", "y"},
      {"y", "y"},
      {"", ""},
      {"   ", ""},
      {"\"y,n\"", "y,n"},
      {"\"abc", "abc"},
      {"  \"a\"  ", "a"},
      {"\" a \"", " a "},
      {"\"\"", ""},
      {"  Yes  ", "Yes"},
      {"mixed Case", "mixed Case"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    TestConsole t;
    t.keys.Later(c.typed + "\r");
    EXPECT_EQ(t.Run(ReadText(t.console, "Another Run (Y/N)")), c.field);
    EXPECT_EQ(TrimmedRow(t.console.state, 3), "");  // no "Redo from start"
  }
}

TEST(ReadText, RejectedLines) {
  // A comma outside quotes would start a second field, and after a closing quote only blanks may
  // follow.
  for (const std::string typed : {"y,n", ",", "\"a\" b", "\"a\",b", " x, "}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    TestConsole t;
    MoveCursor(t.console, 12, 27);
    t.keys.Later(typed + "\r").Later("n\r");
    EXPECT_EQ(t.Run(ReadText(t.console, "Another Run (Y/N)")), "n");
    EXPECT_EQ(TrimmedRow(t.console.state, 12),
              TrimRight(std::string(26, ' ') + "Another Run (Y/N)? " + typed));
    EXPECT_EQ(TrimmedRow(t.console.state, 14), "Redo from start");
    // Here the prompt belongs to the call, so it is written again, but at column 1 and not at the
    // original column 27.
    EXPECT_EQ(TrimmedRow(t.console.state, 15), "Another Run (Y/N)? n");
    EXPECT_EQ(t.console.state.cursor_row, 16);
    EXPECT_EQ(t.console.state.cursor_column, 1);
  }
}

TEST(ReadText, RightAtTheEndAddsASpaceThatIsRemoved) {
  TestConsole t;
  t.keys.Later("ab").Later({ExtendedKey(scan::kRight)}).Later("\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "")), "ab");
}

TEST(ReadText, A255CharacterLineSurvivesThe256th) {
  TestConsole t;
  t.keys.Later(std::string(255, 'k')).Later("m").Later("\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "")), std::string(255, 'k'));
  EXPECT_EQ(t.display.bells, 1);
}

TEST(ReadText, ThePromptIsWrittenWithoutTheLineFitTest) {
  TestConsole t;
  MoveCursor(t.console, 12, 75);
  t.keys.Later("y\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "Another Run (Y/N)")), "y");
  // Prompt and "? " need 19 columns and only six are left, so the text is split at the edge and
  // not moved to the next row as a whole.
  EXPECT_EQ(RowText(t.console.state, 12, 75), "Anothe");
  EXPECT_EQ(TrimmedRow(t.console.state, 13), "r Run (Y/N)? y");
}

TEST(ReadText, AnEntryAfterAPromptEndingInColumn80StartsOnTheNextRow) {
  TestConsole t;
  MoveCursor(t.console, 12, 61);
  t.keys.Later("y\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "Another Run (Y/N)")), "y");  // 17 + 2 columns: 61 to 79
  EXPECT_EQ(RowText(t.console.state, 12, 61, 19), "Another Run (Y/N)? ");
  EXPECT_EQ(RowText(t.console.state, 12, 80, 1), "y");

  // Starting one column further right, the 19 characters end exactly in column 80 and the wrap is
  // pending, so the answer goes to row 16.
  MoveCursor(t.console, 15, 62);
  t.keys.Later("n\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "Another Run (Y/N)")), "n");  // "? " ends in column 80
  EXPECT_EQ(RowText(t.console.state, 15, 62), "Another Run (Y/N)? ");
  EXPECT_EQ(TrimmedRow(t.console.state, 16), "n");
  EXPECT_EQ(t.console.state.cursor_row, 17);
}

TEST(ReadText, TheNewLineComesFromTheRowOfTheCursorAtEnter) {
  // Enter with the edit position on the first row of a two-row line: the next output starts
  // on the second row.
  TestConsole t;
  MoveCursor(t.console, 5, 1);
  // With "? " in front the line takes 102 cells, 80 on row 5 and 22 on row 6. Home brings the
  // cursor back to row 5 before Enter.
  t.keys.Later(std::string(100, 'w')).Later({ExtendedKey(scan::kHome)}).Later("\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "")), std::string(100, 'w'));
  EXPECT_EQ(t.console.state.cursor_row, 6);
  EXPECT_EQ(t.console.state.cursor_column, 1);
}

TEST(ReadText, ALineEndingInColumn80MovesDownOneRow) {
  TestConsole t;
  MoveCursor(t.console, 5, 1);
  // "? " and 78 characters fill the row exactly. The pending wrap and the new line must together
  // move down one row, not two.
  t.keys.Later(std::string(78, 'w')).Later("\r");
  EXPECT_EQ(t.Run(ReadText(t.console, "")), std::string(78, 'w'));
  EXPECT_EQ(t.console.state.cursor_row, 6);
  EXPECT_EQ(t.console.state.cursor_column, 1);
  EXPECT_EQ(TrimmedRow(t.console.state, 6), "");
}

TEST(ReadText, TheEndOfRedirectedInput) {
  TestConsole t(false);
  MoveCursor(t.console, 12, 27);
  // No line end follows, so the two letters are never returned as an answer: the call fails when
  // the input runs out.
  t.keys.Later("ye");
  try {
    t.Run(ReadText(t.console, "Another Run (Y/N)"));
    ADD_FAILURE() << "ReadText returned";
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.error, RunTimeError::InputPastEndOfFile);
  }
  EXPECT_EQ(t.console.state.cursor_row, 12);
  // Start column, prompt, "? " and the two typed letters add up to column 48, directly behind the
  // text.
  EXPECT_EQ(t.console.state.cursor_column, 27 + 17 + 2 + 2);
}

TEST(ToUpper, ChangesOnlyLowerCaseLetters) {
  // The last case holds characters next to the letter ranges, such as the backquote before 'a' and
  // the brace after 'z', and a byte above 127. All of them must pass unchanged.
  const TextCase cases[] = {
      {"y", "Y"}, {"Y", "Y"}, {"", ""}, {"yes, 1-z!", "YES, 1-Z!"}, {"\xe1{`@[", "\xe1{`@["},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ToUpper(c.typed), c.field) << c.typed;
}

}  // namespace
}  // namespace emecalc::testing

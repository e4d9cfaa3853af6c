// The whole program driven by scripted keys, read back from the screen model.

#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"

namespace emecalc {
namespace {

using testing::AttributeAt;
using testing::RecordingDisplay;
using testing::RowText;
using testing::ScriptedKeys;
using testing::TrimmedRow;

// The attributes of the five colour pairs of the screens.
constexpr std::uint8_t kEntryAttribute = 0x4B;       // light cyan on red
constexpr std::uint8_t kIntroPauseAttribute = 0xCB;  // blinking light cyan on red
constexpr std::uint8_t kResultsAttribute = 0x34;     // red on cyan
constexpr std::uint8_t kHighlightAttribute = 0xBE;   // blinking yellow on cyan
constexpr std::uint8_t kClosingAttribute = 0x20;     // black on green

const std::vector<std::string> kLabels = {
    "",
    "Transmit Station Power (watts)",
    "Transmit Feedline Loss (db)",
    "Transmit Antenna Gain (dbi)",
    "Path Loss (251.5 - 253.5)",
    "Receive Antenna Gain (dbi)",
    "Receive Feedline Loss (db)",
    "Receiver Noise Figure (db)",
    "Receiver Bandwidth (Hz)",
    "Signal to Noise Ratio (db)",
};

const std::string& Label(int i) { return kLabels[static_cast<std::size_t>(i)]; }

const std::vector<std::string> kWorkedExample = {"500", "1",  "22", "252", "22",
                                                 ".5",  ".8", "50", "-1"};

// One program run: keys typed when the program waits for them, the screen recorded.
struct Session {
  explicit Session(bool input_is_console = true, bool output_is_console = true)
      : keys(input_is_console), display(output_is_console) {}

  // A key press for a pause.
  Session& Key(const std::string& key = " ") {
    keys.Later(key);
    return *this;
  }
  // A line typed and ended with Enter.
  Session& Line(const std::string& text) {
    keys.Later(text + "\r");
    return *this;
  }
  Session& Lines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) Line(line);
    return *this;
  }
  int Run() { return ExitStatus(testing::Drive(console, keys, RunDialogue(console))); }

  // The screens as they stood when they were cleared: [0] is the screen before the program
  // drew anything, [1] the introduction, then entry, results and closing screens in turn.
  ConsoleState Cleared(std::size_t index) const {
    ConsoleState state;
    state.screen = display.cleared_screens.at(index);
    return state;
  }

  ScriptedKeys keys;
  RecordingDisplay display;
  Console console{{}, {}, display};
};

TEST(Dialogue, WorkedExampleScreens) {
  Session session;
  session.Key().Lines(kWorkedExample).Key().Line("n");
  EXPECT_EQ(session.Run(), 0);

  ASSERT_EQ(session.display.cleared_screens.size(), 4u);  // start, intro, entry, results

  // The introduction: six lines from row 1, the labels at column 20, the blinking pause prompt.
  const ConsoleState intro = session.Cleared(1);
  EXPECT_EQ(TrimmedRow(intro, 1),
            "This program calculates EME station capability based on the method");
  EXPECT_EQ(TrimmedRow(intro, 2),
            "detailed in the 1991 VORB Handbook.  The program will determine any");
  EXPECT_EQ(RowText(intro, 4, 1, 69),
            "parameters.  Simply enter the known values when prompted.  Enter -1  ");
  EXPECT_EQ(TrimmedRow(intro, 6),
            "then find its actual value.  Please - only one unknown per run !!");
  EXPECT_EQ(TrimmedRow(intro, 7), "");
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(RowText(intro, 9 + i, 20, static_cast<int>(Label(i).size())), Label(i));
    EXPECT_EQ(RowText(intro, 9 + i, 1, 19), std::string(19, ' '));
  }
  EXPECT_EQ(RowText(intro, 22, 20, 28), "Press any key to continue...");
  EXPECT_EQ(AttributeAt(intro, 1, 1), kEntryAttribute);
  EXPECT_EQ(AttributeAt(intro, 25, 80), kEntryAttribute);
  EXPECT_EQ(AttributeAt(intro, 10, 20), kEntryAttribute);
  EXPECT_EQ(AttributeAt(intro, 22, 20), kIntroPauseAttribute);
  EXPECT_EQ(AttributeAt(intro, 22, 47), kIntroPauseAttribute);
  EXPECT_EQ(AttributeAt(intro, 22, 48), kEntryAttribute);

  // The entry screen: each label, "? " and the typed value on its row.
  const ConsoleState entry = session.Cleared(2);
  EXPECT_EQ(TrimmedRow(entry, 1), "");
  EXPECT_EQ(TrimmedRow(entry, 10), std::string(19, ' ') + Label(1) + "? 500");
  EXPECT_EQ(TrimmedRow(entry, 15), std::string(19, ' ') + Label(6) + "? .5");
  EXPECT_EQ(TrimmedRow(entry, 18), std::string(19, ' ') + Label(9) + "? -1");
  EXPECT_EQ(TrimmedRow(entry, 19), "");
  EXPECT_EQ(AttributeAt(entry, 18, 20), kEntryAttribute);

  // The results: every value in the free format with one space after it; the solved line
  // (label, number and its space) blinks yellow on cyan, the rest is red on cyan.
  const ConsoleState results = session.Cleared(3);
  const std::vector<std::string> shown = {"",    " 500", " 1",  " 22", " 252",
                                          " 22", " .5",  " .8", " 50", " 7.527573"};
  for (int i = 1; i <= 9; ++i) {
    const std::string line = Label(i) + shown[static_cast<std::size_t>(i)] + " ";
    EXPECT_EQ(RowText(results, 9 + i, 20, static_cast<int>(line.size()) + 1), line + " ")
        << "parameter " << i;
    const std::uint8_t expected = i == 9 ? kHighlightAttribute : kResultsAttribute;
    EXPECT_EQ(AttributeAt(results, 9 + i, 20), expected) << "parameter " << i;
    EXPECT_EQ(AttributeAt(results, 9 + i, 20 + static_cast<int>(line.size()) - 1), expected)
        << "parameter " << i << ", the space after the number";
  }
  EXPECT_EQ(AttributeAt(results, 18, 20 + static_cast<int>(Label(9).size() + 10)),
            kResultsAttribute);
  EXPECT_EQ(RowText(results, 22, 20, 28), "Press any key to continue...");
  EXPECT_EQ(AttributeAt(results, 22, 20), kResultsAttribute);  // no blinking here
  EXPECT_EQ(AttributeAt(results, 1, 1), kResultsAttribute);

  // The closing question at row 12, column 27, black on green; the cursor ends below it.
  const ConsoleState& closing = session.display.at_end;
  EXPECT_EQ(TrimmedRow(closing, 12), std::string(26, ' ') + "Another Run (Y/N)? n");
  EXPECT_EQ(AttributeAt(closing, 12, 27), kClosingAttribute);
  EXPECT_EQ(AttributeAt(closing, 1, 1), kClosingAttribute);
  EXPECT_EQ(closing.cursor_row, 13);
  EXPECT_EQ(closing.cursor_column, 1);
  EXPECT_EQ(session.display.ends, 1);
}

// The web page names the cells of this attribute as the solved value.
TEST(Dialogue, SolvedValueAttributeIsTheHighlightOfTheResults) {
  EXPECT_EQ(SolvedValueAttribute(), kHighlightAttribute);
}

TEST(Dialogue, FirstRunWithoutNegativeValueHighlightsNothing) {
  Session session;
  session.Key().Lines({"500", "1", "22", "252", "22", ".5", ".8", "50", "7"}).Key().Line("n");
  EXPECT_EQ(session.Run(), 0);
  const ConsoleState results = session.Cleared(3);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(AttributeAt(results, 9 + i, 20), kResultsAttribute) << "parameter " << i;
  EXPECT_EQ(RowText(results, 18, 20, 30), Label(9) + " 7  ");
}

TEST(Dialogue, LaterRunWithoutNegativeValueSolvesThePreviousUnknownAgain) {
  Session session;
  session.Key().Lines(kWorkedExample).Key().Line("y");
  // Second run: everything known, the ratio typed as 99; the ratio is solved again.
  session.Lines({"500", "1", "22", "252", "22", ".5", ".8", "50", "99"}).Key().Line("n");
  EXPECT_EQ(session.Run(), 0);
  ASSERT_EQ(session.display.cleared_screens.size(), 7u);  // no second introduction
  const ConsoleState second_entry = session.Cleared(5);
  EXPECT_EQ(TrimmedRow(second_entry, 18), std::string(19, ' ') + Label(9) + "? 99");
  EXPECT_EQ(TrimmedRow(second_entry, 1), "");  // straight to a cleared entry screen
  const ConsoleState second_results = session.Cleared(6);
  EXPECT_EQ(RowText(second_results, 18, 20, 36), Label(9) + " 7.527573 ");
  EXPECT_EQ(AttributeAt(second_results, 18, 20), kHighlightAttribute);
}

TEST(Dialogue, ClosingAnswers) {
  struct Case {
    std::string answer;
    bool another_run;
  };
  for (const Case& c : std::vector<Case>{
           {"y", true}, {"Y", true}, {"yes", false}, {"n", false}, {"N", false}, {"", false}}) {
    Session session;
    session.Key().Lines(kWorkedExample).Key().Line(c.answer);
    if (c.another_run) session.Lines(kWorkedExample).Key().Line("n");
    EXPECT_EQ(session.Run(), 0) << "answer '" << c.answer << "'";
    EXPECT_EQ(session.display.cleared_screens.size(), c.another_run ? 7u : 4u)
        << "answer '" << c.answer << "'";
    EXPECT_TRUE(session.keys.exhausted()) << "answer '" << c.answer << "'";
  }
}

TEST(Dialogue, KeyTypedAheadDuringTheIntroductionPauseStartsTheFirstEntry) {
  Session session;
  session.keys.Later("12");  // 1 ends the pause, 2 waits for the first entry
  session.Line("0").Lines({"1", "22", "252", "22", ".5", ".8", "50", "-1"}).Key().Line("n");
  EXPECT_EQ(session.Run(), 0);
  EXPECT_EQ(TrimmedRow(session.Cleared(2), 10), std::string(19, ' ') + Label(1) + "? 20");
}

TEST(Dialogue, RejectedEntryRows) {
  Session session;
  // Parameter 3 (row 12) is typed wrongly once: "Redo from start" on row 14, the new "? " on
  // row 15, and the labels of parameters 4 to 9 still on rows 13 to 18, over those rows.
  session.Key().Lines({"500", "1", "22x", "22", "252", "22", ".5", ".8", "50", "-1"});
  session.Key().Line("n");
  EXPECT_EQ(session.Run(), 0);
  const ConsoleState entry = session.Cleared(2);
  EXPECT_EQ(TrimmedRow(entry, 12), std::string(19, ' ') + Label(3) + "? 22x");
  EXPECT_EQ(RowText(entry, 14, 1, 15), "Redo from start");
  EXPECT_EQ(RowText(entry, 15, 1, 6), "? 22  ");
  for (int i = 4; i <= 9; ++i)
    EXPECT_EQ(RowText(entry, 9 + i, 20, static_cast<int>(Label(i).size())), Label(i));
  // Row 13 was left untouched by the rejection; row 14 keeps "Redo from start" in front of
  // the label of parameter 5.
  EXPECT_EQ(TrimmedRow(entry, 13), std::string(19, ' ') + Label(4) + "? 252");
  EXPECT_EQ(TrimmedRow(entry, 14), "Redo from start    " + Label(5) + "? 22");
  const ConsoleState results = session.Cleared(3);
  EXPECT_EQ(RowText(results, 12, 20, 31), Label(3) + " 22 ");
}

TEST(Dialogue, FatalReportAfterTheNinthEntry) {
  Session session;
  session.Key().Lines({"0", "1", "22", "252", "22", ".5", ".8", "50", "-1"}).Key("x");
  EXPECT_EQ(session.Run(), 1);
  const ConsoleState& end = session.display.at_end;
  EXPECT_EQ(TrimmedRow(end, 19), "");
  // The logarithm of the transmit power, at the fixed location of that formula and operation.
  EXPECT_EQ(TrimmedRow(end, 20), "Illegal function call in module KOTA     at address 7F76:0164");
  EXPECT_EQ(TrimmedRow(end, 21), "");
  EXPECT_EQ(TrimmedRow(end, 22), "Hit any key to return to system");
  EXPECT_EQ(AttributeAt(end, 20, 1), kEntryAttribute);  // in the colours already there
  EXPECT_EQ(end.cursor_row, 23);
  EXPECT_EQ(end.cursor_column, 1);
  EXPECT_TRUE(session.keys.exhausted());                  // the pause took its key
  EXPECT_EQ(session.display.cleared_screens.size(), 2u);  // no results screen
}

TEST(Dialogue, FatalReportAfterAScrollUsesRowTwentyFive) {
  Session session;
  // The ninth entry (row 18) is rejected twice: its third "? " stands on row 24, and the Enter
  // after it scrolls, leaving the cursor at row 24, column 1.
  session.Key().Lines({"0", "1", "22", "252", "22", ".5", ".8", "50", "x", "x", "-1"}).Key("x");
  EXPECT_EQ(session.Run(), 1);
  const ConsoleState& end = session.display.at_end;
  // The report goes to row 25; the line end after it, the one before the prompt and the one
  // after the key each scroll all 25 rows, so the report ends on row 22 and the prompt on 24.
  EXPECT_EQ(RowText(end, 22, 1, 21), "Illegal function call");
  EXPECT_EQ(TrimmedRow(end, 24), "Hit any key to return to system");
  EXPECT_EQ(TrimmedRow(end, 25), "");
  EXPECT_EQ(end.cursor_row, 25);
}

TEST(Dialogue, BreakDuringAnEntry) {
  Session session;
  session.Key().Lines({"500", "1"});
  session.keys.Later("2");
  session.keys.Later(std::string(1, '\x03'));  // Ctrl-C
  session.Key("x");
  EXPECT_EQ(session.Run(), 130);
  const ConsoleState& end = session.display.at_end;
  EXPECT_EQ(TrimmedRow(end, 12), std::string(19, ' ') + Label(3) + "? 2*Break*");
  EXPECT_EQ(TrimmedRow(end, 13), "Hit any key to return to system");
  EXPECT_TRUE(session.keys.exhausted());
}

TEST(Dialogue, NoPauseWhenInputOrOutputIsNotTheConsole) {
  for (bool input_console : {false, true}) {
    Session session(input_console, !input_console);
    session.Key().Lines({"0", "1", "22", "252", "22", ".5", ".8", "50", "-1"}).Key("x");
    EXPECT_EQ(session.Run(), 1);
    const ConsoleState& end = session.display.at_end;
    EXPECT_EQ(RowText(end, 20, 1, 21), "Illegal function call");
    EXPECT_EQ(TrimmedRow(end, 22), "");
    EXPECT_EQ(end.cursor_row, 21);
    EXPECT_FALSE(session.keys.exhausted());  // the key after the report was never read
  }
}

TEST(Dialogue, EndOfRedirectedInput) {
  // During a key wait: the normal end, without a message.
  Session in_pause(false, false);
  in_pause.Key().Lines(kWorkedExample);
  EXPECT_EQ(in_pause.Run(), 0);
  EXPECT_EQ(in_pause.display.cleared_screens.size(), 3u);
  EXPECT_EQ(TrimmedRow(in_pause.display.at_end, 22).substr(19), "Press any key to continue...");

  // During line entry: "Input past end of file" after the text read so far.
  Session in_entry(false, false);
  in_entry.Key().Lines({"500", "1"});
  in_entry.keys.Later("2");
  EXPECT_EQ(in_entry.Run(), 1);
  const ConsoleState& end = in_entry.display.at_end;
  EXPECT_EQ(TrimmedRow(end, 12), std::string(19, ' ') + Label(3) + "? 2");
  EXPECT_EQ(RowText(end, 13, 1, 22), "Input past end of file");
}

}  // namespace
}  // namespace emecalc

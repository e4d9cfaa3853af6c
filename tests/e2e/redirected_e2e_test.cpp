// The program fed from a file, its output read as a transcript: what a script sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "expected_screens.h"
#include "pty_terminal.h"

namespace emecalc::e2e {
namespace {

// One screen of a transcript: its rows up to the last one that is not blank, each without
// trailing blanks and ended by a line feed, then a line of one form feed.
std::string TranscriptScreen(const std::vector<std::string>& rows) {
  std::string text;
  for (std::string row : rows) {
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  return text + "\f\n";
}

std::vector<std::string> IntroductionRows() {
  std::vector<std::string> rows(kIntroduction.begin(), kIntroduction.end());
  rows.resize(9);
  for (std::string_view label : kLabels) rows.push_back(Indented(label, kLabelColumn));
  rows.resize(21);
  rows.push_back(Indented(kPausePrompt, kLabelColumn));
  return rows;
}

// The entry screen with the given number of entries typed, each after its label and "? ".
std::vector<std::string> EntryRows(int entries) {
  std::vector<std::string> rows(9);
  for (std::size_t i = 0; i < static_cast<std::size_t>(entries); ++i)
    rows.push_back(Indented(std::string(kLabels[i]) + "? " + std::string(kWorkedExampleEntries[i]),
                            kLabelColumn));
  return rows;
}

std::vector<std::string> ResultRows() {
  std::vector<std::string> rows(9);
  for (std::size_t i = 0; i < 9; ++i)
    rows.push_back(
        Indented(std::string(kLabels[i]) + std::string(kWorkedExampleResults[i]), kLabelColumn));
  rows.resize(21);
  rows.push_back(Indented(kPausePrompt, kLabelColumn));
  return rows;
}

std::vector<std::string> ClosingRows(std::string_view answer) {
  std::vector<std::string> rows(11);
  rows.push_back(Indented(std::string(kClosingQuestion) + std::string(answer), 27));
  return rows;
}

// The whole worked example: the introduction (written when the entry screen clears it), the
// entry screen, the results, and the closing question answered n at the end.
std::string WorkedExampleTranscript() {
  return TranscriptScreen(IntroductionRows()) + TranscriptScreen(EntryRows(9)) +
         TranscriptScreen(ResultRows()) + TranscriptScreen(ClosingRows("n"));
}

TEST(RedirectedEndToEnd, WorkedExampleFromAUnixTextFile) {
  // A key for the introduction, the nine values, a key for the results, the answer.
  const RedirectedRun run = RunRedirected("\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, WorkedExampleTranscript());
  EXPECT_EQ(run.err, "");
}

// The same answers with the line ends of another system: every line feed of the Unix file
// becomes a carriage return and line feed (DOS) or a carriage return alone (old Mac).
std::string WithLineEnds(std::string_view unix_text, std::string_view line_end) {
  std::string text;
  for (char c : unix_text) {
    if (c == '\n') {
      text += line_end;
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// A UTF-8 byte-order mark first in the file, as many Windows editors write it, is no answer.
TEST(RedirectedEndToEnd, UnixDosAndOldMacLineEndsGiveTheSameRunWithOrWithoutAByteOrderMark) {
  // The worked example, y for another run, a second station, then n. In a DOS file the line
  // feed after a carriage return must be taken by neither an entry nor a pause, or the pause
  // after the results would take the line feed of -1 and the answer n would go unread.
  const std::string unix_answers =
      "\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\ny\n"
      "1000\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n";
  const RedirectedRun unix_run = RunRedirected(unix_answers);
  ASSERT_EQ(unix_run.status, 0);
  EXPECT_EQ(unix_run.err, "");
  // Introduction, then twice the entry, results and closing screens.
  EXPECT_TRUE(unix_run.out.starts_with(
      TranscriptScreen(IntroductionRows()) + TranscriptScreen(EntryRows(9)) +
      TranscriptScreen(ResultRows()) + TranscriptScreen(ClosingRows("y"))));
  EXPECT_TRUE(unix_run.out.ends_with(TranscriptScreen(ClosingRows("n"))));
  EXPECT_EQ(std::count(unix_run.out.begin(), unix_run.out.end(), '\f'), 7);
  for (std::string_view line_end : {"\n", "\r\n", "\r"}) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(line_end == "\r" ? "carriage returns only" : "DOS or Unix line ends");
      SCOPED_TRACE(mark.empty() ? "no byte-order mark" : "a byte-order mark");
      const RedirectedRun run = RunRedirected(mark + WithLineEnds(unix_answers, line_end));
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, unix_run.out);
    }
  }
}

TEST(RedirectedEndToEnd, KeyLabelLineIsWrittenWhileShownAndHiddenAtTheEnd) {
  // Ctrl-T at the first entry shows the key label line on row 25 for the rest of the run.
  const RedirectedRun run = RunRedirected(
      "\n\x14"
      "500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n");
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> entries = EntryRows(9);
  entries.resize(24);
  entries.push_back(KeyLabelLine());
  std::vector<std::string> results = ResultRows();
  results.resize(24);
  results.push_back(KeyLabelLine());
  EXPECT_EQ(run.out, TranscriptScreen(IntroductionRows()) + TranscriptScreen(entries) +
                         TranscriptScreen(results) + TranscriptScreen(ClosingRows("n")));
}

TEST(RedirectedEndToEnd, TheTerminalTypeDoesNotMatterWithoutATerminal) {
  const RedirectedRun run =
      RunRedirected("\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n", "emecalc-no-such-terminal");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, WorkedExampleTranscript());
}

TEST(RedirectedEndToEnd, InputEndingInAnEntryIsInputPastEndOfFile) {
  const RedirectedRun run = RunRedirected("\n500\n1\n22");
  EXPECT_EQ(run.status, 1);
  const std::string introduction = TranscriptScreen(IntroductionRows());
  ASSERT_TRUE(run.out.starts_with(introduction)) << run.out;
  const std::string last = run.out.substr(introduction.size());
  // The entry screen with 22 typed, then the report on the row below, and no pause.
  const std::string entries = TranscriptScreen(EntryRows(3));
  const std::string before_report = entries.substr(0, entries.size() - 2);
  ASSERT_TRUE(last.starts_with(before_report)) << last;
  EXPECT_TRUE(std::regex_match(
      last.substr(before_report.size()),
      std::regex("Input past end of file in module KOTA     at address [0-9A-F]{4}:[0-9A-F]{4}\n"
                 "\f\n")))
      << last;
}

TEST(RedirectedEndToEnd, InputEndingInAKeyWaitIsTheNormalEnd) {
  const RedirectedRun run = RunRedirected("\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, TranscriptScreen(IntroductionRows()) + TranscriptScreen(EntryRows(9)) +
                         TranscriptScreen(ResultRows()));
}

TEST(RedirectedEndToEnd, EmptyInputWritesNothingButTheIntroduction) {
  // The first key wait finds the end at once: the introduction is the last screen.
  const RedirectedRun run = RunRedirected("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, TranscriptScreen(IntroductionRows()));
}

}  // namespace
}  // namespace emecalc::e2e

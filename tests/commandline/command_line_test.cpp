/*
 * Checks what ParseArguments makes of a list of words: the form the program takes, the problem
 * text, the nine station values, the files, the format and the sweeps. One table pairs words with
 * a form and a problem, a second pairs spellings of numbers with their values, and the tests after
 * them cover order and repeated parsing. Many rows change a single word of the same nine values,
 * so that their result hangs on that word. Quantities are numbered from 1, which leaves slot 0 of
 * a station as filler.
 */
#include "commandline/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/parsed_arguments.h"

namespace emecalc {
namespace {

// The words leave out the program's own name: an empty list is a run without arguments, which
// gives Dialogue.
CommandLine Parse(const std::vector<std::string>& arguments) { return ParseArguments(arguments); }

// Turns a form into text so that a failed comparison prints names instead of enumerator values.
const char* FormName(ProgramForm form) {
  // Without a default label a compiler can warn when an enumerator has no case; the return after
  // the switch serves values outside the enumeration.
  switch (form) {
    case ProgramForm::Dialogue:
      return "Dialogue";
    case ProgramForm::Help:
      return "Help";
    case ProgramForm::Version:
      return "Version";
    case ProgramForm::SolveStation:
      return "SolveStation";
    case ProgramForm::SolveBatch:
      return "SolveBatch";
    case ProgramForm::Moon:
      return "Moon";
    case ProgramForm::UsageError:
      return "UsageError";
  }
  return "?";
}

// The problem is compared for every row, so the empty text beside a form other than UsageError is
// a check too: such a parse must leave no problem behind.
struct OptionRow {
  std::vector<std::string> arguments;
  ProgramForm form;
  std::string problem;  // for UsageError
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// OptionRow. The quotes show where each word begins and ends.
void PrintTo(const OptionRow& row, std::ostream* os) {
  *os << "emecalc";
  for (const std::string& word : row.arguments) *os << " '" << word << "'";
}

class OptionTableTest : public testing::TestWithParam<OptionRow> {};

TEST_P(OptionTableTest, ChoosesTheFormOrNamesTheProblem) {
  const OptionRow& row = GetParam();
  const CommandLine command = Parse(row.arguments);
  // The names are C strings, and EXPECT_EQ would compare their addresses. Neither check is fatal,
  // so a wrong form is reported along with the problem text that came with it.
  EXPECT_STREQ(FormName(command.form), FormName(row.form));
  EXPECT_EQ(command.usage_error.problem, row.problem);
}

// A bad option counts wherever it stands among the options: --help -q is an error, not help. A
// sweep includes both its ends, so 1:1001:1 makes 1001 values and 1:1000:1 makes 1000; their
// product, 1001000, is refused, while 1000 x 1000 = 1000000 in the last row is just allowed.
// path_loss_db and 4 are the same quantity, so one sweep under each is a repeat. The unknown is
// the last negative value: in the row that starts with -1 and ends with 7.5 it is tx_power_w,
// which cannot be swept.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionTableTest,
    testing::Values(
        OptionRow{{"--help"}, ProgramForm::Help, ""}, OptionRow{{"-h"}, ProgramForm::Help, ""},
        OptionRow{{"--hel"}, ProgramForm::Help, ""},  // a long option may be shortened
        OptionRow{
            {"--he"}, ProgramForm::UsageError, "option '--he' is ambiguous: --help or --header"},
        OptionRow{{"--version"}, ProgramForm::Version, ""},
        OptionRow{{"-V"}, ProgramForm::Version, ""},
        OptionRow{{"-Vh"}, ProgramForm::Help, ""},  // help wins over the version
        OptionRow{{"--"}, ProgramForm::Dialogue, ""},
        OptionRow{{"--solve"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"-s", "-"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"--solve", "stations.csv", "-"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                  ProgramForm::SolveStation,
                  ""},
        // A negative first value is a value, not a cluster of short options; so is one after --.
        OptionRow{{"--solve", "-1", "1", "22", "252", "22", ".5", ".8", "50", "7.5"},
                  ProgramForm::SolveStation,
                  ""},
        OptionRow{{"--solve", "--", "-.5E3", "1", "22", "252", "22", ".5", ".8", "50", "7"},
                  ProgramForm::SolveStation,
                  ""},
        OptionRow{{"-x"}, ProgramForm::UsageError, "unknown option '-x'"},
        OptionRow{{"-hx"}, ProgramForm::UsageError, "unknown option '-x'"},
        OptionRow{{"--frobnicate=3"}, ProgramForm::UsageError, "unknown option '--frobnicate'"},
        OptionRow{{"--help", "-q"}, ProgramForm::UsageError, "unknown option '-q'"},
        OptionRow{{"--solve=3"}, ProgramForm::UsageError, "option '--solve' takes no argument"},
        OptionRow{{"--version", "now"}, ProgramForm::UsageError, "unexpected argument 'now'"},
        OptionRow{{"stations.csv"}, ProgramForm::UsageError, "unexpected argument 'stations.csv'"},
        OptionRow{{"--", "--help"}, ProgramForm::UsageError, "unexpected argument '--help'"},
        OptionRow{{"-1"}, ProgramForm::UsageError, "unexpected argument '-1'"},
        // Options end at the first operand: a later --help is a file name.
        OptionRow{{"--solve", "stations.csv", "--help"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"--solve", "500", "1", "22"},
                  ProgramForm::UsageError,
                  "--solve needs nine values, 3 given"},
        OptionRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1", "7"},
                  ProgramForm::UsageError,
                  "--solve needs nine values, 10 given"},
        OptionRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "7"},
                  ProgramForm::UsageError,
                  "none of the nine values is negative: nothing to solve"},
        OptionRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "1E39"},
                  ProgramForm::UsageError,
                  "value 9 (1E39): Overflow"},
        OptionRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "5.5%", "-1"},
                  ProgramForm::UsageError,
                  "value 8 (5.5%): Type mismatch"},
        OptionRow{{"--solve", "500", "1", "22x", "252", "22", ".5", ".8", "50", "-1"},
                  ProgramForm::UsageError,
                  "value 3 (22x) is not a number"},
        // Nine operands of which eight read: the nine-value form, whatever the first one is.
        OptionRow{{"--solve", "NaN", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                  ProgramForm::UsageError,
                  "value 1 (NaN) is not a number"},
        OptionRow{{"--solve", "500", "1", "22", "252", "22", "0,5", ".8", "50", "-1"},
                  ProgramForm::UsageError,
                  "value 6 (0,5) has a decimal comma: write 0.5"},
        // Seven numbers among nine operands with a first that is no number: nine files.
        OptionRow{{"--solve", "a.csv", "1", "22", "252", "22", ".5", ".8", "50", "b.csv"},
                  ProgramForm::SolveBatch,
                  ""},
        OptionRow{{"--solve", "--format=json", "a.csv"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"--solve", "--format", "text", "--", "a.csv"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"--solve", "--header", "a.csv"}, ProgramForm::SolveBatch, ""},
        OptionRow{{"--solve", "--format=xml"},
                  ProgramForm::UsageError,
                  "--format takes csv, json or text, not 'xml'"},
        OptionRow{
            {"--solve", "--format"}, ProgramForm::UsageError, "option '--format' needs a value"},
        OptionRow{{"--solve", "--format=json", "--header"},
                  ProgramForm::UsageError,
                  "--header belongs to --format=csv"},
        OptionRow{{"--format=json"},
                  ProgramForm::UsageError,
                  "option '--format' needs --solve or --moon"},
        OptionRow{{"--header", "--sweep=1=1:2:1"},
                  ProgramForm::UsageError,
                  "option '--header' needs --solve or --moon"},
        OptionRow{{"--header=yes"}, ProgramForm::UsageError, "option '--header' takes no argument"},
        OptionRow{{"--solve", "--sweep", "1=1:2:1", "-1", "1", "22", "252", "22", ".5", ".8", "50",
                   "7.5"},
                  ProgramForm::UsageError,
                  "--sweep tx_power_w: it is the unknown (the last negative value)"},
        OptionRow{{"--solve", "--sweep=path_loss_db=251:253:1", "--sweep=4=1:2:1", "500", "1", "22",
                   "252", "22", ".5", ".8", "50", "-1"},
                  ProgramForm::UsageError,
                  "--sweep path_loss_db is given twice"},
        OptionRow{{"--solve", "--sweep=1=1:1001:1", "--sweep=2=1:1000:1", "500", "1", "22", "252",
                   "22", ".5", ".8", "50", "-1"},
                  ProgramForm::UsageError,
                  "the sweeps make 1001000 stations, more than 1000000"},
        OptionRow{{"--solve", "--sweep=1=1:2:1", "--sweep=2=1:2:1", "--sweep=3=1:2:1", "500", "1",
                   "22", "252", "22", ".5", ".8", "50", "-1"},
                  ProgramForm::UsageError,
                  "--sweep may be given twice at most"},
        OptionRow{
            {"--solve", "--sweep=1=1:2:0", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
            ProgramForm::UsageError,
            "--sweep tx_power_w: the step is 0"},
        OptionRow{{"--solve", "--sweep=1=1:2:1", "stations.csv"},
                  ProgramForm::UsageError,
                  "--sweep needs the nine values of a station"},
        OptionRow{{"--solve", "--sweep=1=1:1000:1", "--sweep=2=1:1000:1", "--format=text", "500",
                   "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                  ProgramForm::SolveStation,
                  ""}));

// Word i - 1 of values belongs to slot i of expected. Among the spellings, &H16 is 1 x 16 + 6 =
// 22, &O26 is 2 x 8 + 6 = 22, and &62, octal without its letter, is 6 x 8 + 2 = 50; an empty word
// reads as 0.
struct StationRow {
  std::vector<std::string> values;
  StationParameters expected;
};

void PrintTo(const StationRow& row, std::ostream* os) {
  for (const std::string& word : row.values) *os << " '" << word << "'";
}

class StationValuesTest : public testing::TestWithParam<StationRow> {};

// Puts the words behind --solve and compares with exact equality, so .8, the same with a blank
// after it, and 8E-1 must all read as the very same single-precision value.
TEST_P(StationValuesTest, ReadsEachValueAsLineEntryDoes) {
  std::vector<std::string> arguments = {"--solve"};
  arguments.insert(arguments.end(), GetParam().values.begin(), GetParam().values.end());
  const CommandLine command = Parse(arguments);
  // Fatal, because the station values mean nothing under another form; the problem text tells what
  // was refused.
  ASSERT_EQ(command.form, ProgramForm::SolveStation) << command.usage_error.problem;
  for (int i = 1; i <= kParameterCount; ++i)
    EXPECT_EQ(command.station[static_cast<std::size_t>(i)],
              GetParam().expected[static_cast<std::size_t>(i)])
        << "value " << i;
}

// The number forms of the entry table: exponents with E and D, hexadecimal and octal, type
// suffixes, blanks inside a number and around it.
INSTANTIATE_TEST_SUITE_P(
    NumberForms, StationValuesTest,
    testing::Values(StationRow{{"500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                               {0, 500, 1, 22, 252, 22, 0.5f, 0.8f, 50, -1}},
                    StationRow{{"5E2", "1D0", "&H16", "252!", "&O26", " .5", ".8 ", "1 000", "- 1"},
                               {0, 500, 1, 22, 252, 22, 0.5f, 0.8f, 1000, -1}},
                    StationRow{{"", "1%", "22&", "252#", "22", "5.", "8E-1", "&62", "-1E0"},
                               {0, 0, 1, 22, 252, 22, 5, 0.8f, 50, -1}}));

// A dash is kept as a plain word in its place among the files; parsing does not turn it into
// anything else.
TEST(CommandLineTest, KeepsTheFilesInOrder) {
  const CommandLine command = Parse({"--solve", "b.csv", "-", "a.csv"});
  ASSERT_EQ(command.form, ProgramForm::SolveBatch);
  // The parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(command.files, (std::vector<std::string>{"b.csv", "-", "a.csv"}));
}

// The bandwidth, value 8, is the only negative one, so it is the unknown and the ninth value may
// be swept. A sweep given by name or by number ends up as a number: snr_db becomes 9, and 2 stays
// 2.
TEST(CommandLineTest, KeepsTheFormatAndTheSweepsInOrder) {
  const CommandLine command =
      Parse({"--solve", "--format=text", "--sweep", "snr_db=1:2:0.5", "--sweep=2=0:1:1", "500", "1",
             "22", "252", "22", ".5", ".8", "-1", "0"});
  ASSERT_EQ(command.form, ProgramForm::SolveStation) << command.usage_error.problem;
  EXPECT_EQ(command.output.format, OutputFormat::Text);
  EXPECT_TRUE(command.whole_station);
  EXPECT_EQ(command.unknown, 8);
  ASSERT_EQ(command.sweeps.size(), 2U);
  EXPECT_EQ(command.sweeps[0].quantity, 9);
  // From 1 to 2 in steps of 0.5 there are 1, 1.5 and 2.
  EXPECT_EQ(command.sweeps[0].count, 3);
  EXPECT_EQ(command.sweeps[1].quantity, 2);
  EXPECT_EQ(command.sweeps[1].count, 2);
  // Without --format or --header the nine-value form prints the solved value alone.
  EXPECT_FALSE(
      Parse({"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"}).whole_station);
}

TEST(CommandLineTest, ParsesAfreshEachTime) {
  // getopt keeps its place between calls; a second parse must not start where the first ended,
  // not even within a cluster of short options that the first gave up in its middle.
  EXPECT_EQ(Parse({"-x"}).form, ProgramForm::UsageError);
  // Follows a parse that gave up at an unknown option: neither the error nor the place it stopped
  // at may carry over.
  EXPECT_EQ(Parse({"--version"}).form, ProgramForm::Version);
  EXPECT_EQ(Parse({"-h"}).form, ProgramForm::Help);
  // Gives up at x with s still unread. The parse of -V that follows must begin at its own first
  // word, not at that s.
  EXPECT_EQ(Parse({"-xs"}).form, ProgramForm::UsageError);
  EXPECT_EQ(Parse({"-V"}).form, ProgramForm::Version);
  // Nothing may be left over from the five parses before it: no words means the dialogue again.
  EXPECT_EQ(Parse({}).form, ProgramForm::Dialogue);
}

}  // namespace
}  // namespace emecalc

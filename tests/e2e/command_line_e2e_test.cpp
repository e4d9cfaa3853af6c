// The built program run with arguments, as a script runs it: its standard output, its
// standard error and its exit status.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "expected_screens.h"
#include "pty_terminal.h"
#include "support/reference_text.h"
#include "support/strict_json.h"

namespace emecalc::e2e {
namespace {

// Closes the expected error text of the runs that end with status 2. Runs that fail with status 1
// expect their message without it, so its presence tells a misuse of the command line from a
// station that could not be solved.
const std::string kTryHelp = "Try 'emecalc --help' for more information.\n";
// The names of the nine quantities, in order.
const char* const kNames[] = {"tx_power_w",         "tx_feedline_loss_db", "tx_antenna_gain_dbi",
                              "path_loss_db",       "rx_antenna_gain_dbi", "rx_feedline_loss_db",
                              "rx_noise_figure_db", "rx_bandwidth_hz",     "snr_db"};
// The values stand in the order of kNames, and -1 marks the unknown, here the ninth, the
// signal-to-noise ratio. They are kept as text because the spelling matters to the program's
// reader: ".5" and ".8" have no leading zero.
const std::vector<std::string> kWorkedExample = {"500", "1",  "22", "252", "22",
                                                 ".5",  ".8", "50", "-1"};

// The list is taken by value, so the insertion leaves the caller's constant or test row as it was.
// The option goes in front of the whole list; a row that itself begins with "--" therefore becomes
// "--solve -- -1 1 22 ...".
std::vector<std::string> Solve(std::vector<std::string> values) {
  values.insert(values.begin(), "--solve");
  return values;
}

// A file of the test's own, removed at the end.
class StationFile {
 public:
  // mkstemp creates the file and writes the chosen name over the six X's in name_, so the member
  // must be writable and already initialised when the body runs. The check is a non-fatal EXPECT
  // because gtest's ASSERT macros return from the function, which a constructor does not allow.
  explicit StationFile(const std::string& contents) {
    const int fd = mkstemp(name_.data());
    EXPECT_GE(fd, 0);
    FILE* file = fdopen(fd, "w");
    std::fwrite(contents.data(), 1, contents.size(), file);
    // Closing flushes the buffer and also closes fd, which the stream took over. The contents must
    // be on disk before the program under test opens the file by name.
    std::fclose(file);
  }
  // Runs as well when a failed ASSERT leaves the test early, so a failing test does not leave its
  // file behind.
  ~StationFile() { std::remove(name_.c_str()); }
  // A copy would hold the same name, and the first of the two to be destroyed would remove the
  // file the other still uses.
  StationFile(const StationFile&) = delete;
  StationFile& operator=(const StationFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  // mkstemp requires the name to end in exactly these six X's; they are the part it replaces.
  std::string name_ = "/tmp/emecalc-stations-XXXXXX";
};

TEST(CommandLineEndToEnd, HelpTellsTheFormsTheValuesAndTheStatuses) {
  for (const char* option : {"--help", "-h"}) {
    const RedirectedRun run = RunWithArguments({option});
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(run.err, "") << option;
    // Each part is searched for on its own, so the help may be reordered or laid out anew without
    // failing here, as long as these pieces stay unbroken on one line.
    for (const char* part : {"Usage: emecalc",
                             "emecalc --solve [OPTION]... V1 ... V9",
                             "emecalc --solve [OPTION]... [FILE]...",
                             "--version",
                             "--format=FORMAT",
                             "--header",
                             "--sweep NAME=FROM:TO:STEP",
                             "emecalc --solve --format=json",
                             "emecalc --solve --header",
                             "emecalc --solve --sweep tx_power_w=100:1500:100",
                             "at least eight read as numbers",
                             "transmit power (W)",
                             "transmit feedline loss (dB)",
                             "transmit antenna gain (dBi)",
                             "path loss (dB)",
                             "receive antenna gain (dBi)",
                             "receive feedline loss (dB)",
                             "receiver noise figure (dB)",
                             "receiver bandwidth (Hz)",
                             "signal-to-noise ratio (dB)",
                             "Exit status",
                             "emecalc(1)"})
      EXPECT_NE(run.out.find(part), std::string::npos) << option << " lacks " << part;
    for (const char* name : kNames) EXPECT_NE(run.out.find(name), std::string::npos) << name;
    std::istringstream lines(run.out);
    // getline drops the line end, so the limit of 80 applies to the visible text. It counts bytes,
    // not characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
  }
}

TEST(CommandLineEndToEnd, VersionIsTheProjectsVersion) {
  for (const char* option : {"--version", "-V"}) {
    const RedirectedRun run = RunWithArguments({option});
    EXPECT_EQ(run.status, 0);
    // The text is compared whole, unlike the help, so a change to any line of the notice must be
    // made here too. The leading std::string turns the + signs into string concatenation, which
    // two plain literals would not allow.
    EXPECT_EQ(run.out, std::string("emecalc ") + EMECALC_PROJECT_VERSION +
                           "\n"
                           "Copyright (C) 2026 the emecalc developers\n"
                           "License: MIT\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_EQ(run.err, "");
  }
}

// One misuse of the command line. The problem is only the middle of the message: the test puts
// "emecalc: " before it and a line end and kTryHelp after it.
struct UsageRow {
  std::vector<std::string> arguments;
  std::string problem;
};

// gtest finds this overload by the argument's type and uses it to describe the parameter of a
// failing case. The quotes show where each word begins and ends.
void PrintTo(const UsageRow& row, std::ostream* os) {
  for (const std::string& word : row.arguments) *os << " '" << word << "'";
}

class UsageErrorTest : public testing::TestWithParam<UsageRow> {};

TEST_P(UsageErrorTest, NamesTheProblemOnStandardErrorWithStatusTwo) {
  // Standard input holds a station that can be solved. A run that reported the problem but still
  // went on to solve would print a result, and the check for empty output would catch it.
  const RedirectedRun run = RunWithArguments(GetParam().arguments, "500,1,22,252,22,.5,.8,50,-1\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");  // nothing else done: no screens, no solving
  EXPECT_EQ(run.err, "emecalc: " + GetParam().problem + "\n" + kTryHelp);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrorTest,
    testing::Values(UsageRow{{"-q"}, "unknown option '-q'"},
                    UsageRow{{"--colour"}, "unknown option '--colour'"},
                    UsageRow{{"--help=all"}, "option '--help' takes no argument"},
                    UsageRow{{"--version", "2"}, "unexpected argument '2'"},
                    UsageRow{{"stations.csv"}, "unexpected argument 'stations.csv'"},
                    UsageRow{{"--", "--solve"}, "unexpected argument '--solve'"},
                    UsageRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50"},
                             "--solve needs nine values, 8 given"},
                    UsageRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1",
                              "--format=json"},
                             "--solve needs nine values, 10 given: options such as "
                             "'--format=json' go before the values"},
                    UsageRow{
                        {"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1", "-h"},
                        "--solve needs nine values, 10 given: options such as '-h' go "
                        "before the values"},
                    UsageRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "7.5"},
                             "none of the nine values is negative: nothing to solve"},
                    UsageRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "1E39"},
                             "value 9 (1E39): Overflow"},
                    UsageRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50.5%", "-1"},
                             "value 8 (50.5%): Type mismatch"},
                    UsageRow{{"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1dB"},
                             "value 9 (-1dB) is not a number"}));

TEST(CommandLineEndToEnd, DoubleDashAloneStartsTheScreensAsWithoutArguments) {
  // The first empty line leaves the introduction, nine answers follow, then an empty line and n
  // end the dialogue. Both runs get the same keys, so their screens can be compared byte for byte.
  const std::string answers = "\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n";
  const RedirectedRun plain = RunRedirected(answers);
  const RedirectedRun dashes = RunWithArguments({"--"}, answers);
  EXPECT_EQ(dashes.status, 0);
  EXPECT_EQ(dashes.out, plain.out);
  // Guards the comparison above: two runs that both stopped early would also be equal. The leading
  // space is the sign position of a positive number.
  EXPECT_NE(dashes.out.find(" 7.527573"), std::string::npos);
}

TEST(CommandLineEndToEnd, SolvesTheWorkedExample) {
  const RedirectedRun run = RunWithArguments(Solve(kWorkedExample));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "7.527573\n");
  EXPECT_EQ(run.err, "");
}

TEST(CommandLineEndToEnd, TakesTheNumberFormsOfTheEntryScreen) {
  // These are other spellings of the worked example: &H1F4 is 256 + 240 + 4 = 500, 2.2E1 is 22,
  // &O26 is 2 x 8 + 6 = 22, 8E-1 is .8, and 1D0 is 1 with a D exponent. The same result as before
  // proves each was read as the same value.
  const RedirectedRun run = RunWithArguments(
      Solve({"&H1F4", "1D0", "2.2E1", "252!", "&O26", " .5", "8E-1", "50%", "-1"}));
  EXPECT_EQ(run.out, "7.527573\n");
  EXPECT_EQ(run.status, 0);
}

// The parameter is the number of the unknown, counted from 1 as in the reference functions, not an
// index into the list of values.
class SolvingCaseTest : public testing::TestWithParam<int> {};

// The worked example with its signal-to-noise ratio known and -1 in place of parameter i: the
// reference solver gives the value, the reference writer its text.
TEST_P(SolvingCaseTest, PrintsTheReferenceValue) {
  const int unknown = GetParam();
  std::vector<std::string> values = {"500", "1", "22", "252", "22", ".5", ".8", "50", "7.527573"};
  // Parameters count from 1 and the vector from 0: unknown 4 overwrites values[3], the path loss
  // of 252. For unknown 9 the known ratio itself is replaced, which gives kWorkedExample again.
  values[static_cast<std::size_t>(unknown - 1)] = "-1";
  // A negative first value needs no "--" before it.
  const RedirectedRun run = RunWithArguments(Solve(values));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReferenceSolvedText(WorkedExampleStation(), unknown) + "\n");
  EXPECT_EQ(run.err, "");
}

// Range leaves out its upper end, so the cases run from 1 to 9.
INSTANTIATE_TEST_SUITE_P(EachParameter, SolvingCaseTest, testing::Range(1, 10));

// Values that are well formed but have no solution. The message is the text after "emecalc: ",
// with no usage hint, and the values may begin with "--" because they are passed on as operands.
struct FailureRow {
  std::vector<std::string> values;
  std::string message;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.message; }

class SolverFailureTest : public testing::TestWithParam<FailureRow> {};

// Status 1 sets a failed calculation apart from the misuse of the command line, which gives 2.
// Standard output stays empty, so a script that captures it cannot take an error for a result.
TEST_P(SolverFailureTest, PrintsTheReportsMessageAndNoValue) {
  const RedirectedRun run = RunWithArguments(Solve(GetParam().values));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "emecalc: " + GetParam().message + "\n");
}

// In the last row the power in watts would be 10^(385.4621 / 10), about 3.52E38, just above the
// largest single-precision value of about 3.40E38. The case therefore lies close to the limit, and
// a change in the formula or its rounding could move it back into range.
INSTANTIATE_TEST_SUITE_P(
    Failures, SolverFailureTest,
    testing::Values(
        // The logarithm of a transmit power of zero.
        FailureRow{{"0", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                   "Illegal function call: logarithm of a transmit power of 0 W"},
        // The noise figure from a bandwidth of zero: k times 0 divides.
        FailureRow{{"500", "1", "22", "252", "22", ".5", "-1", "0", "7.5"},
                   "Division by zero: receiver bandwidth of 0 Hz"},
        // A transmit power of 10^36.6 W is beyond single precision when stored.
        // P = (((1 - 22) + (252 - 22)) + N) + 366 = 385.462127685546875 dBW.
        FailureRow{{"--", "-1", "1", "22", "252", "22", ".5", ".8", "50", "366"},
                   "Overflow: 10^(x/10) of a transmit power of 385.4621 dBW beyond the range"}));

// Command lines as a script writes them, with what each prints and ends with. The solved
// ratio 7.527573 of the worked example was worked out by hand; the causes from the formulas.
struct ScriptRow {
  // Only names the row in a failure report; it plays no part in the run or in the checks.
  const char* what;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
  std::string err;
  // 0 when what was asked for was solved, 1 when a station or step failed, 2 when the command line
  // itself was refused.
  int status;
};

void PrintTo(const ScriptRow& row, std::ostream* os) { *os << row.what; }

class ScriptTableTest : public testing::TestWithParam<ScriptRow> {};

TEST_P(ScriptTableTest, PrintsAndEndsAsExpected) {
  const ScriptRow& row = GetParam();
  const RedirectedRun run = RunWithArguments(row.arguments, row.input);
  EXPECT_EQ(run.out, row.out);
  EXPECT_EQ(run.err, row.err);
  EXPECT_EQ(run.status, row.status);
}

// The worked example in the text format, the ratio solved.
const std::string kWorkedText =
    "Transmit Station Power (watts) 500\n"
    "Transmit Feedline Loss (db) 1\n"
    "Transmit Antenna Gain (dbi) 22\n"
    "Path Loss (251.5 - 253.5) 252\n"
    "Receive Antenna Gain (dbi) 22\n"
    "Receive Feedline Loss (db) .5\n"
    "Receiver Noise Figure (db) .8\n"
    "Receiver Bandwidth (Hz) 50\n"
    "Signal to Noise Ratio (db) 7.527573 (solved)\n\n";

// Compared byte for byte, so the order of the members and the spacing are fixed as well. JSON does
// not allow a number to begin with a point, hence 0.5 here where the CSV output has .5.
const std::string kWorkedJson =
    "{\"line\": 1, \"solved\": \"snr_db\", \"tx_power_w\": 500, \"tx_feedline_loss_db\": 1, "
    "\"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, \"rx_antenna_gain_dbi\": 22, "
    "\"rx_feedline_loss_db\": 0.5, \"rx_noise_figure_db\": 0.8, \"rx_bandwidth_hz\": 50, "
    "\"snr_db\": 7.527573}\n";
// Serves in both directions: as the first line expected from --header, and as a header row within
// the input of a spreadsheet case, where it must be passed over but still counted as a line.
const std::string kHeader =
    "tx_power_w,tx_feedline_loss_db,tx_antenna_gain_dbi,path_loss_db,rx_antenna_gain_dbi,"
    "rx_feedline_loss_db,rx_noise_figure_db,rx_bandwidth_hz,snr_db\n";
// Holds neither "emecalc: " nor a line end, because some rows put a place between the two, such as
// "standard input:5: " or "step 1: ".
const std::string kLogOfZero = "Illegal function call: logarithm of a transmit power of 0 W";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ScriptTableTest,
    testing::Values(
        ScriptRow{
            "nine values as JSON",
            {"--solve", "--format=json", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
            "",
            kWorkedJson,
            "",
            0},
        ScriptRow{"nine values as CSV with the header",
                  {"--solve", "--header", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                  "",
                  kHeader + "500,1,22,252,22,.5,.8,50,7.527573\n",
                  "",
                  0},
        ScriptRow{
            "nine values as labelled text",
            {"--solve", "--format", "text", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
            "",
            kWorkedText,
            "",
            0},
        ScriptRow{
            "a failed station as JSON keeps the values it was given",
            {"--solve", "--format=json", "0", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
            "",
            "{\"line\": 1, \"error\": \"Illegal function call\", \"cause\": \"logarithm of a "
            "transmit power of 0 W\", \"tx_power_w\": 0, \"tx_feedline_loss_db\": 1, "
            "\"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, \"rx_antenna_gain_dbi\": 22, "
            "\"rx_feedline_loss_db\": 0.5, \"rx_noise_figure_db\": 0.8, "
            "\"rx_bandwidth_hz\": 50}\n",
            "emecalc: " + kLogOfZero + "\n",
            1},
        ScriptRow{
            "a failed station as text",
            {"--solve", "--format=text", "500", "1", "22", "252", "22", ".5", "-1", "0", "7.5"},
            "",
            "1: Division by zero: receiver bandwidth of 0 Hz\n"
            "Transmit Station Power (watts) 500\n"
            "Transmit Feedline Loss (db) 1\n"
            "Transmit Antenna Gain (dbi) 22\n"
            "Path Loss (251.5 - 253.5) 252\n"
            "Receive Antenna Gain (dbi) 22\n"
            "Receive Feedline Loss (db) .5\n"
            "Receiver Bandwidth (Hz) 0\n"
            "Signal to Noise Ratio (db) 7.5\n\n",
            "emecalc: Division by zero: receiver bandwidth of 0 Hz\n",
            1},
        ScriptRow{"the cause of a failure without --format",
                  {"--solve", "0", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                  "",
                  "",
                  "emecalc: " + kLogOfZero + "\n",
                  1},
        ScriptRow{"a first operand that is not a number, in the nine-value form",
                  {"--solve", "NaN", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
                  "",
                  "",
                  "emecalc: value 1 (NaN) is not a number\n" + kTryHelp,
                  2},
        ScriptRow{"a decimal comma on the command line",
                  {"--solve", "500", "1", "22", "252", "22", "0,5", ".8", "50", "-1"},
                  "",
                  "",
                  "emecalc: value 6 (0,5) has a decimal comma: write 0.5\n" + kTryHelp,
                  2},
        // What a spreadsheet writes where the comma is the decimal mark: a header row,
        // semicolons, CR line ends; a decimal comma is refused, not read as two fields.
        ScriptRow{"a spreadsheet's file as CSV",
                  {"--solve"},
                  "Power;Loss;Gain;Path;Gain;Loss;NF;BW;SNR\r500;1;22;252;22;.5;.8;50;-1\r"
                  "500;1;22;252;22;0,5;.8;50;-1\r",
                  "Power;Loss;Gain;Path;Gain;Loss;NF;BW;SNR\n500,1,22,252,22,.5,.8,50,7.527573\n"
                  "500,1,22,252,22,,.8,50,\n",
                  "emecalc: standard input:3: value 6 (0,5) has a decimal comma: write 0.5\n",
                  1},
        ScriptRow{
            "a spreadsheet's file as JSON",
            {"--solve", "--format=json", "-"},
            "# stations\r\n" + kHeader + "500;1;22;252;22;.5;.8;50;-1\r\n\r\n" +
                "0 1 22 252 22 .5 .8 50 -1\r\n",
            "{\"line\": 3, \"solved\": \"snr_db\", \"tx_power_w\": 500, "
            "\"tx_feedline_loss_db\": 1, \"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, "
            "\"rx_antenna_gain_dbi\": 22, \"rx_feedline_loss_db\": 0.5, "
            "\"rx_noise_figure_db\": 0.8, \"rx_bandwidth_hz\": 50, \"snr_db\": 7.527573}\n"
            "{\"line\": 5, \"error\": \"Illegal function call\", \"cause\": \"logarithm of a "
            "transmit power of 0 W\", \"tx_power_w\": 0, \"tx_feedline_loss_db\": 1, "
            "\"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, \"rx_antenna_gain_dbi\": 22, "
            "\"rx_feedline_loss_db\": 0.5, \"rx_noise_figure_db\": 0.8, "
            "\"rx_bandwidth_hz\": 50}\n",
            "emecalc: standard input:5: " + kLogOfZero + "\n",
            1},
        // A spreadsheet's "CSV UTF-8" begins with a byte-order mark: it is no part of the
        // header, nor of a first station.
        ScriptRow{"a byte-order mark before a header",
                  {"--solve"},
                  "\xEF\xBB\xBFtx_power_w;tx_feedline_loss_db;tx_antenna_gain_dbi;path_loss_db;"
                  "rx_antenna_gain_dbi;rx_feedline_loss_db;rx_noise_figure_db;rx_bandwidth_hz;"
                  "snr_db\r\n500;1;22;252;22;0.5;0.8;50;-1\r\n",
                  "tx_power_w;tx_feedline_loss_db;tx_antenna_gain_dbi;path_loss_db;"
                  "rx_antenna_gain_dbi;rx_feedline_loss_db;rx_noise_figure_db;rx_bandwidth_hz;"
                  "snr_db\n500,1,22,252,22,.5,.8,50,7.527573\n",
                  "",
                  0},
        ScriptRow{"a byte-order mark before a station, as JSON",
                  {"--solve", "--format=json"},
                  "\xEF\xBB\xBF"
                  "500,1,22,252,22,.5,.8,50,-1\n",
                  kWorkedJson,
                  "",
                  0},
        ScriptRow{"a byte-order mark before a station, as text",
                  {"--solve", "--format=text"},
                  "\xEF\xBB\xBF"
                  "500 1 22 252 22 .5 .8 50 -1\n",
                  kWorkedText,
                  "",
                  0},
        ScriptRow{"a byte-order mark further in is no mark",
                  {"--solve"},
                  "500,1,22,252,22,.5,.8,50,-1\n\xEF\xBB\xBF"
                  "500,1,22,252,22,.5,.8,50,-1\n",
                  "500,1,22,252,22,.5,.8,50,7.527573\n,1,22,252,22,.5,.8,50,\n",
                  "emecalc: standard input:2: value 1 (\xEF\xBB\xBF"
                  "500) is not a number\n",
                  1},
        // Bytes of a file that would act on the terminal (clear it, colour it, set its title)
        // or are not UTF-8 are shown as a backslash and three octal digits in messages and in
        // text; JSON escapes them its own way.
        ScriptRow{"control bytes in a field, told on standard error",
                  {"--solve"},
                  "500,1,2\x1b[2J\x1b[31mRED,252,22,.5,.8,50,-1\n",
                  "500,1,,252,22,.5,.8,50,\n",
                  "emecalc: standard input:1: value 3 (2\\033[2J\\033[31mRED) is not a number\n",
                  1},
        ScriptRow{"control bytes in a field, as text",
                  {"--solve", "--format=text"},
                  "500 1 22 252 22 .5 .8 5\x9b\x07\x7f -1\n",
                  "1: value 8 (5\\233\\007\\177) is not a number\n"
                  "Transmit Station Power (watts) 500\n"
                  "Transmit Feedline Loss (db) 1\n"
                  "Transmit Antenna Gain (dbi) 22\n"
                  "Path Loss (251.5 - 253.5) 252\n"
                  "Receive Antenna Gain (dbi) 22\n"
                  "Receive Feedline Loss (db) .5\n"
                  "Receiver Noise Figure (db) .8\n\n",
                  "emecalc: standard input:1: value 8 (5\\233\\007\\177) is not a number\n",
                  1},
        // UTF-8 is shown as it is, but not its C1 controls (U+009B, the one-byte CSI of
        // some terminals, is C2 9B) nor a sequence cut short.
        ScriptRow{"UTF-8 in a field, its C1 controls and a sequence cut short",
                  {"--solve"},
                  "500;1;22;252;22;.5;.8;50\xc2\xb5\xc2\x9b\xe2\x82;-1\n",
                  "500,1,22,252,22,.5,.8,,\n",
                  "emecalc: standard input:1: value 8 (50\xc2\xb5\\302\\233\\342\\202) is not a "
                  "number\n",
                  1},
        ScriptRow{"control bytes in a field, as JSON",
                  {"--solve", "--format=json"},
                  "500,1,2\x1b[2J\xc2\x9b,252,22,.5,.8,50,-1\n",
                  "{\"line\": 1, \"error\": \"value 3 (2\\u001b[2J\\u009b) is not a number\", "
                  "\"tx_power_w\": 500, \"tx_feedline_loss_db\": 1, \"path_loss_db\": 252, "
                  "\"rx_antenna_gain_dbi\": 22, \"rx_feedline_loss_db\": 0.5, "
                  "\"rx_noise_figure_db\": 0.8, \"rx_bandwidth_hz\": 50}\n",
                  "emecalc: standard input:1: value 3 (2\\033[2J\\302\\233) is not a number\n",
                  1},
        ScriptRow{"control bytes in a file name",
                  {"--solve", "/nonexistent/\x1b]0;title\x07.csv"},
                  "",
                  "",
                  "emecalc: /nonexistent/\\033]0;title\\007.csv: No such file or directory\n",
                  1},
        ScriptRow{"control bytes in an argument",
                  {"--solve", "--format=\x1b[31m"},
                  "",
                  "",
                  "emecalc: --format takes csv, json or text, not '\\033[31m'\n" + kTryHelp,
                  2},
        ScriptRow{"control bytes in a value",
                  {"--solve", "500", "1", "22", "252", "22", ".5", ".8", "5\x1b.", "-1"},
                  "",
                  "",
                  "emecalc: value 8 (5\\033.) is not a number\n" + kTryHelp,
                  2},
        ScriptRow{"a failed step of a sweep",
                  {"--solve", "--sweep=tx_power_w=0:500:500", "1", "1", "22", "252", "22", ".5",
                   ".8", "50", "-1"},
                  "",
                  "0,1,22,252,22,.5,.8,50,\n500,1,22,252,22,.5,.8,50,7.527573\n",
                  "emecalc: step 1: " + kLogOfZero + "\n",
                  1},
        ScriptRow{
            "sweeping the unknown",
            {"--solve", "--sweep", "snr_db=1:2:1", "500", "1", "22", "252", "22", ".5", ".8", "50",
             "-1"},
            "",
            "",
            "emecalc: --sweep snr_db: it is the unknown (the last negative value)\n" + kTryHelp,
            2},
        ScriptRow{"a zero step",
                  {"--solve", "--sweep", "1=1:2:0", "500", "1", "22", "252", "22", ".5", ".8", "50",
                   "-1"},
                  "",
                  "",
                  "emecalc: --sweep tx_power_w: the step is 0\n" + kTryHelp,
                  2},
        ScriptRow{"more than a million steps",
                  {"--solve", "--sweep", "1=0:1:1E-6", "500", "1", "22", "252", "22", ".5", ".8",
                   "50", "-1"},
                  "",
                  "",
                  "emecalc: --sweep tx_power_w: more than 1000000 steps\n" + kTryHelp,
                  2},
        ScriptRow{"--format without --solve",
                  {"--format=json"},
                  "",
                  "",
                  "emecalc: option '--format' needs --solve or --moon\n" + kTryHelp,
                  2}));

// Out of memory on the command line, at limits of the address space from where the loader
// fails to where the program runs: each form ends with its whole output and status 0, or with
// the report of it and status 1 (what it wrote before that being the start of its output), or
// with the loader's 127; never a crash or the C++ runtime's own report.
TEST(CommandLineEndToEnd, OutOfMemoryEndsEveryFormWithItsReport) {
  if (kUnderAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
  std::string stations;
  std::string solved;
  for (int i = 0; i < 5000; ++i) {
    stations += "500;1;22;252;22;.5;.8;50;-1\n";
    solved += "500,1,22,252,22,.5,.8,50,7.527573\n";
  }
  struct Form {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    bool whole;  // out is the whole output, not only its beginning
    // Allocates once it runs, so that some limit lets it start and then fails it. The help
    // text is written from where it is stored: once loaded, it always runs to its end.
    bool allocates = true;
  };
  const Form forms[] = {
      {"--version", {"--version"}, "", "emecalc " EMECALC_PROJECT_VERSION "\n", false},
      {"--help", {"--help"}, "", "Usage: emecalc", false, false},
      {"the nine values", Solve(kWorkedExample), "", "7.527573\n", true},
      {"a sweep",
       {"--solve", "--format=json", "--sweep", "1=500:500:1", "1", "1", "22", "252", "22", ".5",
        ".8", "50", "-1"},
       "",
       kWorkedJson,
       true},
      {"a batch", {"--solve"}, stations, solved, true},
  };
  const AddressLimitScript script;
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    int reported = 0;
    int running = 0;  // the runs in a row that ended normally
    for (int kilobytes = 3000; kilobytes <= 16000 && running < 5; kilobytes += 50) {
      SCOPED_TRACE("ulimit -v " + std::to_string(kilobytes));
      RedirectedSetup setup;
      setup.program = script.path();
      setup.extra_environment = AddressLimitScript::Environment(kilobytes);
      setup.arguments = form.arguments;
      setup.input = form.input;
      const RedirectedRun run = RunRedirected(setup);
      ASSERT_TRUE(run.status.has_value()) << "hung";
      if (*run.status == 0) {
        EXPECT_TRUE(form.whole ? run.out == form.out : run.out.starts_with(form.out));
        EXPECT_EQ(run.err, "");
        ++running;
        continue;
      }
      running = 0;
      // The loader gives up before the program runs: short of room for a library or for the
      // first thread's data.
      if (*run.status == 127 &&
          (run.err.find("error while loading shared libraries") != std::string::npos ||
           run.err.starts_with("cannot allocate TLS data structures")))
        continue;
      EXPECT_EQ(*run.status, 1) << run.err;
      EXPECT_EQ(run.err, "emecalc: out of memory\n");
      // Only a batch writes as it goes; the others write their output at once.
      EXPECT_TRUE(form.whole ? form.out.starts_with(run.out) : run.out.empty()) << run.out;
      ++reported;
    }
    if (form.allocates) {
      EXPECT_GT(reported, 0) << "no limit met the program short of memory";
    }
    EXPECT_EQ(running, 5) << "the program never ran to its end";
  }
}

// Each output line of a JSON run read by a strict JSON reader.
std::vector<std::vector<JsonMember>> JsonLines(const std::string& out) {
  std::vector<std::vector<JsonMember>> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    auto members = StrictJson::ParseObject(line);
    // A non-fatal check, since ASSERT cannot be used in a function that returns a value. A line
    // that does not parse is reported and left out, so callers must check the number of objects
    // before they index them.
    EXPECT_TRUE(members.has_value()) << line;
    if (members) objects.push_back(std::move(*members));
  }
  return objects;
}

// Gives the first member of that name. The text "(none)" for a missing one makes a failed
// comparison say so, and keeps it apart from a member whose value is empty.
std::string Member(const std::vector<JsonMember>& object, const std::string& name) {
  for (const JsonMember& member : object)
    if (member.name == name) return member.value;
  return "(none)";
}

// The swept value k is FROM + k STEP worked out here in whole hundredths; the station is the
// worked example with that value, solved by the reference solver.
TEST(SweepEndToEnd, ValuesAreExactDecimalStepsAndEachStationIsSolved) {
  // The span from 1.5 down to -0.5 is 2, which is 40 steps of 0.05, and with the starting value 41
  // stations. The 0 in sixth place is only a stand-by for the swept quantity and is replaced at
  // each step.
  const RedirectedRun run =
      RunWithArguments({"--solve", "--format=json", "--sweep", "rx_feedline_loss_db=1.5:-0.5:-0.05",
                        "500", "1", "22", "252", "22", "0", ".8", "50", "-1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto objects = JsonLines(run.out);
  ASSERT_EQ(objects.size(), 41U);
  for (int k = 0; k < 41; ++k) {
    // Whole numbers keep the expected value free of the error that repeated addition of 0.05 would
    // gather. The sign is written separately because integer division loses it: k = 31 gives -5,
    // and -5 / 100 is 0, yet the text must be "-0.05".
    const int hundredths = 150 - 5 * k;
    const int magnitude = hundredths < 0 ? -hundredths : hundredths;
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "%s%d.%02d", hundredths < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    // The entry rounds a decimal to double precision, then to single.
    StationParameters station = WorkedExampleStation();
    station[6] = static_cast<float>(std::strtod(decimal, nullptr));
    const std::vector<JsonMember>& object = objects[static_cast<std::size_t>(k)];
    // In a sweep the "line" member carries the step number, counted from 1.
    EXPECT_EQ(Member(object, "line"), std::to_string(k + 1));
    std::string shown = ReferencePlainText(station[6]);
    // The reference writer leaves out the zero before the point, which JSON requires: ".95"
    // becomes "0.95", and the next line turns "-.05" into "-0.05".
    if (shown.front() == '.') shown.insert(0, "0");
    if (shown.rfind("-.", 0) == 0) shown.insert(1, "0");
    EXPECT_EQ(Member(object, "rx_feedline_loss_db"), shown) << decimal;
    // A negative loss stays a known value: the unknown is the ratio throughout.
    EXPECT_EQ(Member(object, "solved"), "snr_db") << decimal;
    std::string solved = ReferenceSolvedText(station, 9);
    if (solved.front() == '.') solved.insert(0, "0");
    EXPECT_EQ(Member(object, "snr_db"), solved) << decimal;
  }
}

// A swept ratio that goes below zero stays a known value: the transmit power is solved for
// each step, as for the ratio of -1 dB that the last step gives.
TEST(SweepEndToEnd, TheUnknownStaysTheUnknownWhereTheSweepGoesNegative) {
  // The unknown is the last negative value, here the -1 in first place, since the ratio is given
  // as 0. At the third step the ratio is -1 too and comes later in the list; choosing the unknown
  // again at each step would then pick the ratio.
  const RedirectedRun run = RunWithArguments({"--solve", "--sweep", "snr_db=1:-1:-1", "-1", "1",
                                              "22", "252", "22", ".5", ".8", "50", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  for (const float ratio : {1.0f, 0.0f, -1.0f}) {
    StationParameters station = WorkedExampleStation();
    station[9] = ratio;
    expected += ReferenceBatchLine(station, 1) + "\n";
  }
  EXPECT_EQ(run.out, expected);
}

// A grid: the second sweep varies fastest; step numbers run on through both.
TEST(SweepEndToEnd, TwoSweepsMakeAGridWithTheSecondFastest) {
  // Two powers by three path losses give six lines. The zeros in first and fourth place are
  // replaced by the sweeps. The steps of 0.5 are exact in binary, so the float literals below are
  // the very values the program should reach.
  const RedirectedRun run = RunWithArguments({"--solve", "--sweep", "1=250:500:250", "--sweep",
                                              "path_loss_db=252:253:0.5", "0", "1", "22", "0", "22",
                                              ".5", ".8", "50", "-1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  for (const float watts : {250.0f, 500.0f}) {
    for (const float loss : {252.0f, 252.5f, 253.0f}) {
      StationParameters station = WorkedExampleStation();
      station[1] = watts;
      station[4] = loss;
      expected += ReferenceBatchLine(station, 9) + "\n";
    }
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

TEST(BatchEndToEnd, KeepsLinesInPlaceAndGoesOnAfterAFailedStation) {
  // Each line tries one rule: the comment and the blank lines come back unchanged, "1 000" between
  // commas is one number, spaces may separate fields, the bandwidth of 0 fails, and the unknown
  // may stand first.
  const StationFile stations(
      "# station, watts\n"
      "\n"
      "500,1,22,252,22,.5,.8,50,-1\n"
      "1 000, 1, 22, 252, 22, .5, .8, 50, -1\n"
      "500 1 22 252 22 .5 .8 0 -1\n"
      "   \n"
      "-1 1 22 252 22 .5 .8 50 7.527573\n"
      "500,1,22,252,22,.5,.8,50,-1");  // no line end after the last line
  StationParameters thousand_watts = WorkedExampleStation();
  thousand_watts[1] = 1000;
  const RedirectedRun run = RunWithArguments({"--solve", stations.name()});
  EXPECT_EQ(run.out,
            "# station, watts\n"
            "\n"
            "500,1,22,252,22,.5,.8,50,7.527573\n" +
                ReferenceBatchLine(thousand_watts, 9) +
                "\n"
                "500,1,22,252,22,.5,.8,0,\n"
                "   \n" +
                ReferenceBatchLine(WorkedExampleStation(), 1) +
                "\n"
                "500,1,22,252,22,.5,.8,50,7.527573\n");
  // The 5 counts the comment and the empty line before the stations, so the number leads to the
  // right line in an editor.
  EXPECT_EQ(run.err, "emecalc: " + stations.name() +
                         ":5: Illegal function call: logarithm of a noise power with a receiver "
                         "bandwidth of 0 Hz\n");
  EXPECT_EQ(run.status, 1);
}

// Each file may begin with its own byte-order mark.
TEST(BatchEndToEnd, AByteOrderMarkIsSkippedAtTheStartOfEachFile) {
  const StationFile first(
      "\xEF\xBB\xBF"
      "500;1;22;252;22;.5;.8;50;-1\r\n");
  const RedirectedRun run = RunWithArguments({"--solve", "--format=json", first.name(), "-"},
                                             "\xEF\xBB\xBF"
                                             "500 1 22 252 22 .5 .8 50 -1\n");
  EXPECT_EQ(run.out, kWorkedJson + kWorkedJson);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(BatchEndToEnd, AllSolvedIsStatusZero) {
  const RedirectedRun run = RunWithArguments({"--solve"}, "500 1 22 252 22 .5 .8 50 -1\n");
  EXPECT_EQ(run.out, "500,1,22,252,22,.5,.8,50,7.527573\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(BatchEndToEnd, AFileThatDoesNotExistIsToldAndTheNextIsSolved) {
  // The "-" stands for standard input as the second file. The missing file sets the status to 1
  // even though the station after it is solved, and brings no usage hint.
  const RedirectedRun run = RunWithArguments({"--solve", "/nonexistent/stations.csv", "-"},
                                             "500,1,22,252,22,.5,.8,50,-1\n");
  EXPECT_EQ(run.err, "emecalc: /nonexistent/stations.csv: No such file or directory\n");
  EXPECT_EQ(run.out, "500,1,22,252,22,.5,.8,50,7.527573\n");
  EXPECT_EQ(run.status, 1);
}

// A line of garbage between two stations: a clear error for that line, its neighbours
// solved, and memory that does not grow with the line: 32 MB of it cost no more than 1 MB.
// The garbage goes to the file in small pieces: a child's peak memory counts what the test
// process held when it forked.
TEST(BatchEndToEnd, AHugeLineOfGarbageIsOneFailedLineInBoundedMemory) {
  // The first round measures a baseline with 1 MB of garbage, the second the same run with 32 MB;
  // only their difference is judged, as the program's own size is in both.
  long peak[2] = {0, 0};
  const std::size_t sizes[2] = {std::size_t{1} << 20, std::size_t{32} << 20};
  for (int i = 0; i < 2; ++i) {
    const StationFile stations("500,1,22,252,22,.5,.8,50,-1\n");
    FILE* file = std::fopen(stations.name().c_str(), "a");
    ASSERT_NE(file, nullptr);
    // The fixed seed makes the garbage the same from run to run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string piece(4096, ' ');
    for (std::size_t written = 0; written < sizes[i]; written += piece.size()) {
      for (char& c : piece) {
        c = static_cast<char>(random() % 255 + 1);  // never a zero byte
        // A line end inside the garbage would split it into several lines, and both the expected
        // output and the number of the failed line would be wrong.
        if (c == '\n' || c == '\r') c = ',';        // nor a line end
      }
      std::fwrite(piece.data(), 1, piece.size(), file);
    }
    std::fputs("\n500,1,22,252,22,.5,.8,50,-1\n", file);
    std::fclose(file);
    const RedirectedRun run = RunWithArguments({"--solve", stations.name()});
    EXPECT_EQ(run.status, 1);
    // The failed line still gives eight commas, nine empty fields, so output and input lines keep
    // matching one to one.
    EXPECT_EQ(run.out,
              "500,1,22,252,22,.5,.8,50,7.527573\n,,,,,,,,\n500,1,22,252,22,.5,.8,50,7.527573\n");
    EXPECT_EQ(run.err, "emecalc: " + stations.name() + ":2: line longer than 4096 characters\n");
    peak[i] = run.peak_kilobytes;
  }
  // A peak of 0 would mean that nothing was measured, and the comparison below would then pass
  // without proving anything.
  EXPECT_GT(peak[0], 0);
  // The allowance is 8 MB, in kilobytes. A program that held the whole line would need about 31 MB
  // more in the second round, far beyond it.
  EXPECT_LT(peak[1] - peak[0], 8 * 1024) << "peak " << peak[0] << " kB and " << peak[1] << " kB";
}

// Random stations, each typed at the entry screen of one run of the interactive program and
// given to the batch: the results screens and the batch lines show the same nine texts.
TEST(BatchEndToEnd, AgreesWithTheResultsScreenForRandomStations) {
  constexpr int kStations = 300;
  std::mt19937 random(2026);
  // The draws share one generator by reference, so each call moves the sequence on. Adding or
  // reordering a draw changes the stations that come after it.
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto text = [](double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::string(buffer);
  };
  std::string answers = "\n";  // the key that leaves the introduction
  std::string batch;
  for (int s = 0; s < kStations; ++s) {
    // A station with a positive ratio that makes it whole, so that each parameter can be
    // solved back (a negative ratio would be taken for a second unknown).
    std::vector<std::string> values;
    // Starting at 0 forces the first pass. A station whose ratio comes out below 1 is thrown away
    // and drawn again as a whole.
    float ratio = 0;
    while (ratio < 1) {
      // A braced list is evaluated from left to right, so the order of the draws is fixed, which
      // it would not be for the arguments of a function call.
      values = {text(uniform(10, 2000), 1), text(uniform(0, 3), 2),    text(uniform(10, 40), 1),
                text(uniform(250, 254), 2), text(uniform(10, 40), 1),  text(uniform(0, 2), 2),
                text(uniform(0.2, 3), 2),   text(uniform(10, 3000), 0)};
      StationParameters v{};
      // The reference gets the rounded text, not the number first drawn, because that text is what
      // the program will read. Parameters count from 1, hence values[i - 1].
      for (std::size_t i = 1; i <= 8; ++i) v[i] = std::strtof(values[i - 1].c_str(), nullptr);
      ratio = checks::ReferenceSolve(v, 9).solved;
    }
    values.push_back(text(ratio, 3));
    // The index 0 to 8 may also hit the ratio just added. As the other values are not negative,
    // this -1 is the only unknown.
    values[std::uniform_int_distribution<std::size_t>(0, 8)(random)] = "-1";
    std::string line;
    for (const std::string& value : values) {
      answers += value + "\n";
      line += (line.empty() ? "" : ",") + value;
    }
    batch += line + "\n";
    // After a station, an empty line and y go on to the next one; the last station gets n instead,
    // which ends the run.
    answers += s + 1 < kStations ? "\ny\n" : "\nn\n";
  }

  const RedirectedRun screens = RunRedirected(answers, std::nullopt, std::chrono::seconds(60));
  ASSERT_EQ(screens.status, 0) << screens.err;
  // The results rows: a label, then the value's text with its sign position.
  std::vector<std::string> shown;
  std::istringstream transcript(screens.out);
  for (std::string row; std::getline(transcript, row);) {
    for (std::string_view label : kLabels) {
      const std::string start = Indented(label, kLabelColumn);
      // Passes over rows that do not begin with this label, and those that end with it, where no
      // character is left to look at.
      if (row.compare(0, start.size(), start) != 0 || row.size() == start.size()) continue;
      const char after = row[start.size()];
      // A space is the sign position of a positive number and is skipped, since the batch writes
      // none; a minus belongs to the value and stays. The comparison counts as 1 or 0 in the
      // offset. A row with another character after the label is not a result.
      if (after == ' ' || after == '-') shown.push_back(row.substr(start.size() + (after == ' ')));
    }
  }
  // 300 stations of nine rows make 2700 texts. The two outputs are matched by position alone, so
  // one row too many or too few would shift the comparisons after it; hence the fatal check.
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kStations * 9));

  const RedirectedRun solved = RunWithArguments({"--solve"}, batch);
  ASSERT_EQ(solved.status, 0) << solved.err;
  std::istringstream lines(solved.out);
  std::size_t at = 0;
  for (std::string line; std::getline(lines, line);) {
    std::string field;
    std::istringstream fields(line);
    while (std::getline(fields, field, ',')) {
      ASSERT_LT(at, shown.size());
      // The flat index is turned back into a place for the report: at = 13 is station 2, value 5.
      EXPECT_EQ(field, shown[at]) << "station " << at / 9 + 1 << ", value " << at % 9 + 1;
      ++at;
    }
  }
  // The loop notices surplus fields but not missing ones; this catches a batch that printed too
  // few.
  EXPECT_EQ(at, shown.size());
}

}  // namespace
}  // namespace emecalc::e2e

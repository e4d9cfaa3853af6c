/*
 * Runs SolveBatch on real file descriptors and compares its output text, its error text and its
 * status. RunBatch puts the given standard input into a temporary file, lets the batch write into
 * two empty ones, and reads those back once it has returned. Station files get generated names, so
 * the expected reports are built from name(). Where both are checked, status 0 goes with an empty
 * error text, and one failed line, file or write is enough for status 1.
 */
#include "commandline/batch_solve.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_text.h"

namespace emecalc {
namespace {

// A file of the test's own, removed at the end.
class TemporaryFile {
 public:
  // mkstemp creates the file and fills in the X's of name_ in place, which gives each object a
  // name of its own. Its descriptor is closed at once because the contents go through a stream
  // opened by name.
  explicit TemporaryFile(const std::string& contents) {
    const int fd = mkstemp(name_.data());
    EXPECT_GE(fd, 0);
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the contents are in the file before anyone opens it by name().
    std::ofstream(name_, std::ios::binary) << contents;
  }
  ~TemporaryFile() { unlink(name_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_ = "/tmp/emecalc-batch-XXXXXX";
};

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the batch with standard input read from `input` and both outputs read back.
BatchRun RunBatch(const std::vector<std::string>& files, const std::string& input = "",
                  const OutputOptions& options = {}) {
  const TemporaryFile in(input);
  const TemporaryFile out("");
  const TemporaryFile err("");
  const int in_fd = open(in.name().c_str(), O_RDONLY);
  // Opened for reading too, since FileText reads back through the descriptor the batch wrote to.
  const int out_fd = open(out.name().c_str(), O_RDWR);
  const int err_fd = open(err.name().c_str(), O_RDWR);
  // Braced initialisers are evaluated from left to right, so SolveBatch has returned before either
  // FileText call starts. Function arguments would have no such order.
  BatchRun run{SolveBatch(files, options, in_fd, out_fd, err_fd), FileText(out_fd),
               FileText(err_fd)};
  close(in_fd);
  close(out_fd);
  close(err_fd);
  return run;
}

// The negative ninth value marks the signal-to-noise ratio as the unknown. In CSV output only that
// value is replaced; the others keep their spelling, such as .5.
constexpr const char* kWorked = "500,1,22,252,22,.5,.8,50,-1";
constexpr const char* kWorkedSolved = "500,1,22,252,22,.5,.8,50,7.527573";

TEST(BatchSolveTest, KeepsEveryLineInItsPlace) {
  const TemporaryFile stations(std::string("# ratio\n\n") + kWorked +
                               "\n0,1,22,252,22,.5,.8,50,-1\n" +
                               kWorked);  // the last line has no line end
  const BatchRun run = RunBatch({stations.name()});
  EXPECT_EQ(run.out, std::string("# ratio\n\n") + kWorkedSolved + "\n0,1,22,252,22,.5,.8,50,\n" +
                         kWorkedSolved + "\n");
  EXPECT_EQ(run.err, "emecalc: " + stations.name() +
                         ":4: Illegal function call: logarithm of a transmit power of 0 W\n");
  EXPECT_EQ(run.status, 1);
}

TEST(BatchSolveTest, TakesDosLineEnds) {
  // A hexadecimal number ends at a blank; the carriage return must not reach it.
  const TemporaryFile stations(std::string("# dos\r\n") + kWorked +
                               "\r\n500,1,22,252,22,.5,.8,50,&H-1\r\n");
  const BatchRun run = RunBatch({stations.name()});
  EXPECT_EQ(run.out, std::string("# dos\n") + kWorkedSolved + "\n" + kWorkedSolved + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

// Unix, DOS and CR-only line ends, also mixed in one file and split across two reads: each
// ends one line, and a line feed right after a carriage return ends none of its own.
TEST(BatchSolveTest, TakesEveryKindOfLineEnd) {
  const std::string two_lines = std::string(kWorkedSolved) + "\n\n";
  struct Ends {
    const char* what;
    std::string input;
    std::string output;
  };
  const std::string worked = kWorked;
  // A carriage return as the last byte of the first 64 KiB read, its line feed the first of
  // the next: blank lines fill the file up to there.
  std::string split(std::size_t{64} * 1024 - worked.size() - 1, '\n');
  const std::string split_output = split;
  // The station has 27 characters, so 65536 - 27 - 1 = 65508 line feeds go before it. It fills
  // bytes 65508 to 65534, counted from 0, and the carriage return is byte 65535.
  split += worked + "\r\n" + worked + "\r";
  // The mixed row holds five lines: CR LF ends the first station; LF ends the second, and the CR
  // after it ends an empty line; CR ends the third, and the CR LF after it ends another empty
  // line.
  for (const Ends& ends : {
           Ends{"LF", worked + "\n\n", two_lines},
           Ends{"CR LF", worked + "\r\n\r\n", two_lines},
           Ends{"CR", worked + "\r\r", two_lines},
           Ends{"CR without a last line end", worked + "\r\r" + worked,
                two_lines + kWorkedSolved + "\n"},
           Ends{
               "mixed", worked + "\r" + "\n" + worked + "\n\r" + worked + "\r\r\n",
               std::string(kWorkedSolved) + "\n" + kWorkedSolved + "\n\n" + kWorkedSolved + "\n\n"},
           Ends{"split across reads", split,
                split_output + kWorkedSolved + "\n" + kWorkedSolved + "\n"},
       }) {
    SCOPED_TRACE(ends.what);
    const TemporaryFile stations(ends.input);
    const BatchRun run = RunBatch({stations.name()});
    EXPECT_EQ(run.out, ends.output);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

TEST(BatchSolveTest, CountsCrOnlyLinesForItsReports) {
  const TemporaryFile stations(std::string("# mac\r") + kWorked + "\r1,2\r");
  const BatchRun run = RunBatch({stations.name()});
  EXPECT_EQ(run.out, std::string("# mac\n") + kWorkedSolved + "\n,,,,,,,,\n");
  EXPECT_EQ(run.err, "emecalc: " + stations.name() + ":3: 9 values needed, 2 found\n");
  EXPECT_EQ(run.status, 1);
}

// A header row is copied in CSV and left out of the other forms, as are comments and blank
// lines; it is never a failure. --header puts the names before everything else.
TEST(BatchSolveTest, HeadersCommentsAndFormats) {
  const std::string names =
      "tx_power_w,tx_feedline_loss_db,tx_antenna_gain_dbi,path_loss_db,rx_antenna_gain_dbi,"
      "rx_feedline_loss_db,rx_noise_figure_db,rx_bandwidth_hz,snr_db";
  const std::string input = "# 2 m\r\n\r\nPower;L1;G1;Lp;G2;L2;NF;B;SNR\r\n" +
                            std::string("500;1;22;252;22;.5;.8;50;-1\r\n");
  struct FormatRow {
    OutputOptions options;
    std::string output;
  };
  // The semicolons of the station become commas, while the header row keeps its own. The JSON line
  // number 4 counts the comment, the blank line and the header that JSON leaves out.
  for (const FormatRow& row : {
           FormatRow{
               {OutputFormat::Csv, false},
               "# 2 m\n\nPower;L1;G1;Lp;G2;L2;NF;B;SNR\n" + std::string(kWorkedSolved) + "\n"},
           FormatRow{{OutputFormat::Csv, true},
                     names + "\n# 2 m\n\nPower;L1;G1;Lp;G2;L2;NF;B;SNR\n" + kWorkedSolved + "\n"},
           FormatRow{{OutputFormat::Json, false},
                     "{\"line\": 4, \"solved\": \"snr_db\", \"tx_power_w\": 500, "
                     "\"tx_feedline_loss_db\": 1, \"tx_antenna_gain_dbi\": 22, "
                     "\"path_loss_db\": 252, \"rx_antenna_gain_dbi\": 22, "
                     "\"rx_feedline_loss_db\": 0.5, \"rx_noise_figure_db\": 0.8, "
                     "\"rx_bandwidth_hz\": 50, \"snr_db\": 7.527573}\n"},
           FormatRow{{OutputFormat::Text, false},
                     "Transmit Station Power (watts) 500\n"
                     "Transmit Feedline Loss (db) 1\n"
                     "Transmit Antenna Gain (dbi) 22\n"
                     "Path Loss (251.5 - 253.5) 252\n"
                     "Receive Antenna Gain (dbi) 22\n"
                     "Receive Feedline Loss (db) .5\n"
                     "Receiver Noise Figure (db) .8\n"
                     "Receiver Bandwidth (Hz) 50\n"
                     "Signal to Noise Ratio (db) 7.527573 (solved)\n\n"},
       }) {
    const BatchRun run = RunBatch({}, input, row.options);
    EXPECT_EQ(run.out, row.output);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

TEST(BatchSolveTest, ReadsStandardInputForNoFileAndForADash) {
  const std::string input = std::string(kWorked) + "\n";
  EXPECT_EQ(RunBatch({}, input).out, std::string(kWorkedSolved) + "\n");
  const TemporaryFile stations("# first\n");
  const BatchRun run = RunBatch({stations.name(), "-"}, std::string(kWorked) + "\n1,2\n");
  EXPECT_EQ(run.out, std::string("# first\n") + kWorkedSolved + "\n,,,,,,,,\n");
  EXPECT_EQ(run.err, "emecalc: standard input:2: 9 values needed, 2 found\n");
  EXPECT_EQ(run.status, 1);
}

TEST(BatchSolveTest, AFileThatCannotBeOpenedIsToldAndTheOthersAreSolved) {
  const TemporaryFile stations(std::string(kWorked) + "\n");
  const BatchRun run = RunBatch({"/nonexistent/stations.csv", stations.name()});
  EXPECT_EQ(run.err, "emecalc: /nonexistent/stations.csv: No such file or directory\n");
  EXPECT_EQ(run.out, std::string(kWorkedSolved) + "\n");
  EXPECT_EQ(run.status, 1);
}

TEST(BatchSolveTest, AFolderIsToldAsAReadError) {
  // On Linux a folder can be opened for reading and only the read fails, so this takes another
  // path than a missing file.
  const BatchRun run = RunBatch({"/tmp"});
  EXPECT_EQ(run.err, "emecalc: /tmp: Is a directory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 1);
}

TEST(BatchSolveTest, ALineTooLongIsToldAndSkippedWhole) {
  // One character over the limit, then 1048576, which spans many reads of 64 KiB: the rest of the
  // line must be skipped across them and still give a single report.
  for (const std::size_t length : {kLongestBatchLine + 1, std::size_t{1} << 20}) {
    SCOPED_TRACE(length);
    std::string garbage(length, 'x');
    garbage[length / 2] = '\0';
    garbage[length / 3] = ';';  // a carriage return would end the line
    const TemporaryFile stations(std::string(kWorked) + "\n" + garbage + "\n" + kWorked + "\n");
    const BatchRun run = RunBatch({stations.name()});
    EXPECT_EQ(run.out, std::string(kWorkedSolved) + "\n,,,,,,,,\n" + kWorkedSolved + "\n");
    EXPECT_EQ(run.err, "emecalc: " + stations.name() + ":2: line longer than 4096 characters\n");
    EXPECT_EQ(run.status, 1);
  }
}

TEST(BatchSolveTest, TheLongestLineIsTaken) {
  // A station padded with blanks to exactly the longest line, with a DOS line end after it.
  std::string line = kWorked;
  // With the limit of 4096 and a station of 27 characters this puts 4069 blanks in front. The
  // carriage return after the station must not count, or the line would be one too long.
  line.insert(0, kLongestBatchLine - line.size(), ' ');
  const TemporaryFile stations(line + "\r\n");
  const BatchRun run = RunBatch({stations.name()});
  EXPECT_EQ(run.out, std::string(kWorkedSolved) + "\n");
  EXPECT_EQ(run.status, 0);
}

#if defined(EMECALC_HAVE_DEV_FULL)
TEST(BatchSolveTest, AFullDiskIsAFailure) {
  const TemporaryFile stations(std::string(kWorked) + "\n");
  const TemporaryFile err("");
  const int out_fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(out_fd, 0);
  const int err_fd = open(err.name().c_str(), O_RDWR);
  // Writes to /dev/full fail as on a device without space. Standard input can be -1 because the
  // one named file leaves it unread.
  EXPECT_EQ(SolveBatch({stations.name()}, {}, -1, out_fd, err_fd), 1);
  EXPECT_EQ(FileText(err_fd), "emecalc: cannot write standard output: No space left on device\n");
  close(out_fd);
  close(err_fd);
}
#endif

}  // namespace
}  // namespace emecalc

#include "commandline/batch_solve.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace emecalc {
namespace {

// A file of the test's own, removed at the end.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& contents) {
    int fd = mkstemp(name_.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    close(fd);
  }
  ~TemporaryFile() { unlink(name_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_ = "/tmp/emecalc-batch-XXXXXX";
};

std::string ReadAll(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the batch with standard input read from `input` and both outputs read back.
BatchRun RunBatch(const std::vector<std::string>& files, const std::string& input = "") {
  const TemporaryFile in(input);
  const TemporaryFile out("");
  const TemporaryFile err("");
  const int in_fd = open(in.name().c_str(), O_RDONLY);
  const int out_fd = open(out.name().c_str(), O_RDWR);
  const int err_fd = open(err.name().c_str(), O_RDWR);
  BatchRun run{SolveBatch(files, in_fd, out_fd, err_fd), ReadAll(out_fd), ReadAll(err_fd)};
  close(in_fd);
  close(out_fd);
  close(err_fd);
  return run;
}

constexpr const char* kWorked = "500,1,22,252,22,.5,.8,50,-1";
constexpr const char* kWorkedSolved = "500,1,22,252,22,.5,.8,50,7.527573";

TEST(BatchSolveTest, KeepsEveryLineInItsPlace) {
  const TemporaryFile stations(std::string("# ratio\n\n") + kWorked +
                               "\n0,1,22,252,22,.5,.8,50,-1\n" +
                               kWorked);  // the last line has no line end
  const BatchRun run = RunBatch({stations.name()});
  EXPECT_EQ(run.out, std::string("# ratio\n\n") + kWorkedSolved + "\n0,1,22,252,22,.5,.8,50,\n" +
                         kWorkedSolved + "\n");
  EXPECT_EQ(run.err, "emecalc: " + stations.name() + ":4: Illegal function call\n");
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
  const BatchRun run = RunBatch({"/tmp"});
  EXPECT_EQ(run.err, "emecalc: /tmp: Is a directory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 1);
}

TEST(BatchSolveTest, ALineTooLongIsToldAndSkippedWhole) {
  for (const std::size_t length : {kLongestBatchLine + 1, std::size_t{1} << 20}) {
    SCOPED_TRACE(length);
    std::string garbage(length, 'x');
    garbage[length / 2] = '\0';
    garbage[length / 3] = '\r';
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
  line.insert(0, kLongestBatchLine - line.size(), ' ');
  const TemporaryFile stations(line + "\r\n");
  const BatchRun run = RunBatch({stations.name()});
  EXPECT_EQ(run.out, std::string(kWorkedSolved) + "\n");
  EXPECT_EQ(run.status, 0);
}

TEST(BatchSolveTest, AFullDiskIsAFailure) {
  const TemporaryFile stations(std::string(kWorked) + "\n");
  const TemporaryFile err("");
  const int out_fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(out_fd, 0);
  const int err_fd = open(err.name().c_str(), O_RDWR);
  EXPECT_EQ(SolveBatch({stations.name()}, -1, out_fd, err_fd), 1);
  EXPECT_EQ(ReadAll(err_fd), "emecalc: cannot write standard output: No space left on device\n");
  close(out_fd);
  close(err_fd);
}

}  // namespace
}  // namespace emecalc

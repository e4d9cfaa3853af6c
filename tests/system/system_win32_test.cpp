// The Windows part of src/system on real descriptors: pipes, files and the standard three.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "system/buffered_output.h"
#include "system/checked_write.h"
#include "system/file_input.h"
#include "system/standard_descriptors.h"

namespace emecalc {
namespace {

// Bytes with every line end and a Ctrl-Z, which a descriptor in text mode would change or stop at.
constexpr std::string_view kBytes = "one\r\ntwo\nthree\rfour\x1a five\n";

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (long got; (got = ReadBytes(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

struct Pipe {
  Pipe() { EXPECT_EQ(_pipe(fds, 65536, _O_BINARY), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) _close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void Close(int end) {
    _close(fds[end]);
    fds[end] = -1;
  }
  int fds[2] = {-1, -1};
};

TEST(WindowsWrites, EveryByteArrivesAsItWas) {
  Pipe pipe;
  EXPECT_TRUE(WriteAll(pipe.fds[1], kBytes));
  EXPECT_TRUE(WriteAll(pipe.fds[1], ""));
  BufferedOutput output;
  output.fd = pipe.fds[1];
  Write(output, "a,");
  Write(output, "b\n");
  EXPECT_TRUE(Flush(output));
  pipe.Close(1);
  const std::string read = ReadAll(pipe.fds[0]);
  EXPECT_EQ(std::string_view(read).substr(0, kBytes.size()), kBytes);
  EXPECT_EQ(std::string_view(read).substr(kBytes.size()), "a,b\n");
}

// Windows tells a pipe without its reader by one of three codes; the program knows it as EPIPE,
// which ends it quietly, as on every platform.
TEST(WindowsWrites, APipeWhoseReaderHasGoneIsEpipe) {
  Pipe pipe;
  pipe.Close(0);
  errno = 0;
  EXPECT_FALSE(WriteAll(pipe.fds[1], "x"));
  EXPECT_EQ(errno, EPIPE);
  BufferedOutput output;
  output.fd = pipe.fds[1];
  Write(output, "a line\n");
  EXPECT_FALSE(Flush(output));
  EXPECT_EQ(output.error, EPIPE);
}

// A file to read, removed at the end; written and read back as bytes.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view contents) {
    const int fd = mkstemp(name_.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(_write(fd, contents.data(), static_cast<unsigned>(contents.size())),
              static_cast<int>(contents.size()));
    _close(fd);
  }
  ~TemporaryFile() { std::remove(name_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_ = "emecalc-read-XXXXXX";
};

TEST(WindowsFileInput, AFileIsReadAsItsBytes) {
  const TemporaryFile file(kBytes);
  const int fd = OpenFileToRead(file.name());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ReadAll(fd), kBytes);
  CloseFile(fd);
}

// The reasons of a failed open read as they do on POSIX, a folder's included.
TEST(WindowsFileInput, AFailedOpenTellsItsReason) {
  errno = 0;
  EXPECT_LT(OpenFileToRead("no-such-file.csv"), 0);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_LT(OpenFileToRead("."), 0);
  EXPECT_EQ(errno, EISDIR);
}

// Whatever mode the C runtime gave them, the three end up in binary mode.
TEST(WindowsStandardDescriptors, AllThreeAreInBinaryMode) {
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_TEXT);
  ASSERT_TRUE(OpenStandardDescriptors());
  for (int fd = 0; fd <= 2; ++fd) {
    SCOPED_TRACE(fd);
    EXPECT_EQ(_setmode(fd, _O_BINARY), _O_BINARY);
  }
}

}  // namespace
}  // namespace emecalc

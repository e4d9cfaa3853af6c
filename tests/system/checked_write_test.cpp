/*
 * Checks on real descriptors that text given to WriteAll or a BufferedOutput arrives whole, and
 * that a failed write leaves its errno value. Successful writes go into a pipe whose write end is
 * closed before it is read back. Failures come from /dev/full, a pipe without a reader and a
 * closed descriptor.
 */
#include "system/checked_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "system/buffered_output.h"

namespace emecalc {
namespace {

// Reads until read gives 0 or an error; a pipe gives 0 only once its write end is closed, so an
// open one would block here.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

TEST(WriteAll, EveryByteArrives) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_TRUE(WriteAll(fds[1], "one\ntwo\n"));
  EXPECT_TRUE(WriteAll(fds[1], ""));
  close(fds[1]);
  EXPECT_EQ(ReadAll(fds[0]), "one\ntwo\n");
  close(fds[0]);
}

// Each failure is false with the reason in errno.
TEST(WriteAll, AFailedWriteTellsItsReason) {
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // By default SIGPIPE would end the test process at the write to the readerless pipe; ignored, it
  // lets write fail with EPIPE.
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);

#if defined(EMECALC_HAVE_DEV_FULL)
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  errno = 0;
  EXPECT_FALSE(WriteAll(full, "x"));
  EXPECT_EQ(errno, ENOSPC);
  close(full);
#endif

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  errno = 0;
  EXPECT_FALSE(WriteAll(fds[1], "x"));
  EXPECT_EQ(errno, EPIPE);
  close(fds[1]);

  errno = 0;
  EXPECT_FALSE(WriteAll(fds[1], "x"));  // closed by now
  EXPECT_EQ(errno, EBADF);

  sigaction(SIGPIPE, &before, nullptr);
}

#if defined(EMECALC_HAVE_DEV_FULL)
TEST(BufferedOutput, AFailureIsKeptAndNothingMoreIsWritten) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  BufferedOutput output;
  output.fd = full;
  Write(output, "a line\n");
  EXPECT_EQ(output.error, 0);  // still pending
  EXPECT_FALSE(Flush(output));
  EXPECT_EQ(output.error, ENOSPC);
  // Text written after the failure is not kept: pending ends empty, and the second Flush still
  // reports ENOSPC.
  Write(output, "more\n");
  EXPECT_FALSE(Flush(output));
  EXPECT_EQ(output.error, ENOSPC);
  EXPECT_TRUE(output.pending.empty());
  close(full);
}
#endif

TEST(BufferedOutput, PendingTextGoesOutWhole) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  BufferedOutput output;
  output.fd = fds[1];
  Write(output, "a,");
  Write(output, "b\n");
  EXPECT_TRUE(Flush(output));
  close(fds[1]);
  EXPECT_EQ(ReadAll(fds[0]), "a,b\n");
  close(fds[0]);
}

}  // namespace
}  // namespace emecalc

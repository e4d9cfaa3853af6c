#include "system/byte_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace emecalc {
namespace {

std::vector<std::uint8_t> AllBytes(int fd) {
  ByteInput input;
  input.fd = fd;
  std::vector<std::uint8_t> bytes;
  while (!input.ended) {
    if (const std::optional<std::uint8_t> byte = ReadInputByte(input)) bytes.push_back(*byte);
  }
  return bytes;
}

// One byte per line end, whether Unix (LF), DOS (CR LF) or old Mac (CR); only a line feed that
// directly follows a carriage return is dropped.
TEST(ByteInput, ALineFeedRightAfterACarriageReturnIsDropped) {
  struct Case {
    std::string_view bytes;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"1\n2\n", {'1', 10, '2', 10}},
      {"1\r\n2\r\n", {'1', 13, '2', 13}},
      {"1\r2\r", {'1', 13, '2', 13}},
      {"\r\n\r\n", {13, 13}},            // two empty DOS lines: two bytes
      {"\n\r\r\n\n", {10, 13, 13, 10}},  // only the pair's line feed goes
      {"\r\r\n", {13, 13}},
      {"\rx\n", {13, 'x', 10}},  // a line feed after another byte stays
      {{"\0\xFF\n", 3}, {0, 0xFF, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
    close(fds[1]);
    EXPECT_EQ(AllBytes(fds[0]), c.codes);
    close(fds[0]);
  }
}

// A directory, or a descriptor that is not open, cannot be read: the reason goes up.
TEST(ByteInput, AnInputThatCannotBeReadEndsWithItsReason) {
  struct Case {
    const char* what;
    int fd;
    int error;
  };
  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const Case cases[] = {{"a folder", folder, EISDIR}, {"a closed descriptor", 1000, EBADF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteInput input;
    input.fd = c.fd;
    EXPECT_EQ(ReadInputByte(input), std::nullopt);
    ASSERT_TRUE(input.failure) << "read without a failure";
    EXPECT_EQ(input.failure->error, c.error);
    EXPECT_TRUE(input.ended);
  }
  close(folder);
}

}  // namespace
}  // namespace emecalc

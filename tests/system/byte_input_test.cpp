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

// Bytes written into a pipe, and the codes the byte input must give for them.
struct BytesCase {
  std::string_view bytes;
  std::vector<std::uint8_t> codes;
};

void ExpectBytesRead(const BytesCase& c) {
  SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
  close(fds[1]);
  EXPECT_EQ(AllBytes(fds[0]), c.codes);
  close(fds[0]);
}

// One byte per line end, whether Unix (LF), DOS (CR LF) or old Mac (CR); only a line feed that
// directly follows a carriage return is dropped.
TEST(ByteInput, ALineFeedRightAfterACarriageReturnIsDropped) {
  const BytesCase cases[] = {
      {"1\n2\n", {'1', 10, '2', 10}},
      {"1\r\n2\r\n", {'1', 13, '2', 13}},
      {"1\r2\r", {'1', 13, '2', 13}},
      {"\r\n\r\n", {13, 13}},            // two empty DOS lines: two bytes
      {"\n\r\r\n\n", {10, 13, 13, 10}},  // only the pair's line feed goes
      {"\r\r\n", {13, 13}},
      {"\rx\n", {13, 'x', 10}},  // a line feed after another byte stays
      {{"\0\xFF\n", 3}, {0, 0xFF, 10}},
  };
  for (const BytesCase& c : cases) ExpectBytesRead(c);
}

// A UTF-8 byte-order mark (EF BB BF) first in the input is skipped; the start of one that goes
// on otherwise, or a mark further in, is input like any other byte.
TEST(ByteInput, AByteOrderMarkAtTheStartIsSkipped) {
  const BytesCase cases[] = {
      {"\xEF\xBB\xBF"
       "1\n",
       {'1', 10}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\r\n\r\n", {13, 13}},                // the pair's line feed still goes
      {"\xEF\xBB\xBF\xEF\xBB\xBF", {0xEF, 0xBB, 0xBF}},  // only the first is a mark
      {"1\xEF\xBB\xBF", {'1', 0xEF, 0xBB, 0xBF}},
      {"\xEF\xBB"
       "1",
       {0xEF, 0xBB, '1'}},
      {"\xEF\xBB\r\n", {0xEF, 0xBB, 13}},
      {"\xEF\xBB", {0xEF, 0xBB}},  // the input ends in what began as a mark
      {"\xEF", {0xEF}},
      {"\xBB\xBF", {0xBB, 0xBF}},
  };
  for (const BytesCase& c : cases) ExpectBytesRead(c);
}

// A mark arriving a byte at a time on a pipe that has nothing more yet: the bytes held while
// it might still be one wait, and none is lost or given twice.
TEST(ByteInput, AByteOrderMarkArrivingInPiecesOnANonBlockingPipe) {
  for (const std::string_view rest : {"\xBF"
                                      "5",
                                      "5"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(rest)));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
    ByteInput input;
    input.fd = fds[0];
    std::vector<std::uint8_t> bytes;
    const auto take_what_is_there = [&] {
      for (int tries = 0; tries < 4; ++tries)
        if (const std::optional<std::uint8_t> byte = ReadInputByte(input)) bytes.push_back(*byte);
    };
    for (const std::string_view piece : {std::string_view("\xEF"), std::string_view("\xBB")}) {
      ASSERT_EQ(write(fds[1], piece.data(), piece.size()), 1);
      take_what_is_there();
      EXPECT_EQ(bytes, std::vector<std::uint8_t>{});
      EXPECT_FALSE(input.ended);
    }
    ASSERT_EQ(write(fds[1], rest.data(), rest.size()), ssize_t(rest.size()));
    if (rest.size() == 1) {
      // Not a mark: EF comes out, and BB is held, there to be taken without waiting.
      EXPECT_EQ(ReadInputByte(input), std::optional<std::uint8_t>(0xEF));
      EXPECT_TRUE(HoldsBytes(input));
      bytes.push_back(0xEF);
    }
    close(fds[1]);
    while (!input.ended)
      if (const std::optional<std::uint8_t> byte = ReadInputByte(input)) bytes.push_back(*byte);
    const std::vector<std::uint8_t> expected = rest.size() == 2
                                                   ? std::vector<std::uint8_t>{'5'}
                                                   : std::vector<std::uint8_t>{0xEF, 0xBB, '5'};
    EXPECT_EQ(bytes, expected);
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

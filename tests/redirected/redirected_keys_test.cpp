#include "redirected/redirected_keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace emecalc {
namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    CloseWriter();
    close(fds[0]);
  }
  void Write(std::string_view bytes) {
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void CloseWriter() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

// Reads one byte (when one is there) and returns the queued key, if any.
std::optional<Key> ReadOne(ByteInput& input, KeyQueue& keys) {
  ReadRedirectedKey(input, keys);
  return TakeQueuedKey(keys);
}

TEST(RedirectedKeys, EveryByteIsOneKeyThenTheInputEnds) {
  Pipe pipe;
  pipe.Write(std::string("a\n\0\xE9\x1B", 5));
  pipe.CloseWriter();
  ByteInput input;
  input.fd = pipe.fds[0];
  KeyQueue keys;
  // A NUL byte comes as Ctrl-2 (code 0, scan code 3), never as Ctrl-Break (code 0, scan 0).
  for (Key key : {CharacterKey(0x61), CharacterKey(0x0A), ExtendedKey(scan::kCtrl2),
                  CharacterKey(0xE9), CharacterKey(0x1B)}) {
    EXPECT_EQ(ReadOne(input, keys), key);
    EXPECT_FALSE(keys.ended);
  }
  EXPECT_EQ(ReadOne(input, keys), std::nullopt);
  EXPECT_TRUE(keys.ended);
  EXPECT_FALSE(input.failure);
}

TEST(RedirectedKeys, ThePairIsSeenAcrossAPauseOfThePipe) {
  // The carriage return arrives first; its line feed only later, in a write of its own.
  Pipe pipe;
  pipe.Write("\r");
  ByteInput input;
  input.fd = pipe.fds[0];
  KeyQueue keys;
  EXPECT_EQ(ReadOne(input, keys), CharacterKey(13));
  pipe.Write("\n7");
  pipe.CloseWriter();
  EXPECT_EQ(ReadOne(input, keys), std::nullopt);  // the dropped line feed
  EXPECT_EQ(ReadOne(input, keys), CharacterKey('7'));
  EXPECT_EQ(ReadOne(input, keys), std::nullopt);
  EXPECT_TRUE(keys.ended);
}

TEST(RedirectedKeys, AFolderCannotBeRead) {
  ByteInput input;
  input.fd = open(".", O_RDONLY);
  KeyQueue keys;
  EXPECT_EQ(ReadOne(input, keys), std::nullopt);
  EXPECT_TRUE(keys.ended);
  ASSERT_TRUE(input.failure);
  EXPECT_EQ(input.failure->error, EISDIR);
  close(input.fd);
}

TEST(RedirectedKeys, BytesThatHaveArrivedGiveOneKeyAtATime) {
  // The node entry's pieces: a byte-order mark split across two of them, a DOS line end.
  ByteInput input;
  KeyQueue keys;
  std::vector<Key> got;
  const auto take_all = [&] {
    while (!input.ended &&
           (HoldsBytes(input) || input.arrived_taken < input.arrived.size() || input.arrived_end)) {
      ReadRedirectedKey(input, keys);
      while (const std::optional<Key> key = TakeQueuedKey(keys)) got.push_back(*key);
    }
  };
  input.arrived = {0xEF, 0xBB};
  take_all();
  EXPECT_TRUE(got.empty());  // the start of a mark, held
  input.arrived.insert(input.arrived.end(), {0xBF, '1', '\r', '\n', '2', '\n'});
  take_all();
  EXPECT_FALSE(keys.ended);
  input.arrived_end = true;
  take_all();
  // The mark is skipped, the line feed of the DOS line end dropped; the lone one stays.
  EXPECT_EQ(got, (std::vector<Key>{CharacterKey('1'), CharacterKey(13), CharacterKey('2'),
                                   CharacterKey(10)}));
  EXPECT_TRUE(keys.ended);
}

}  // namespace
}  // namespace emecalc

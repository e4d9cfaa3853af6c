// The matching of the terminal's key sequences, and the reader's characters and end.

#include "terminal/key_sequences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <string>
#include <string_view>
#include <thread>

#include "terminal/terminal_reader.h"

namespace emecalc {
namespace {

TEST(KeySequences, TheLongestSequenceTheBytesBeginWith) {
  KeySequences sequences;
  sequences.Add("\x1bOA", 1);
  sequences.Add("\x1b[2~", 2);
  sequences.Add("\x1b[24~", 3);
  sequences.Add("\x1b[2", 4);  // a sequence that is the start of others
  sequences.Add("\x1bOA", 5);  // known already: keeps its code 1
  sequences.Add("\x7f", 6);
  struct Case {
    std::string bytes;
    std::size_t length;
    int code;
    bool may_grow;
  };
  const Case cases[] = {
      {"\x1bOA", 3, 1, false},
      {"\x1bOAx", 3, 1, false},       // what follows is not part of it
      {"\x1bOA\x1bOA", 3, 1, false},  // two keys: the first
      {"\x1b", 0, 0, true},           // Esc alone may still become a key
      {"\x1bO", 0, 0, true},
      {"\x1b[2", 3, 4, true},  // a key, or the start of two longer ones
      {"\x1b[2~", 4, 2, false},
      {"\x1b[24", 3, 4, true},
      {"\x1b[24~", 5, 3, false},
      {"\x1b[3~", 0, 0, false},  // begins no sequence past Esc [
      {"\x1bx", 0, 0, false},
      {"a", 0, 0, false},
      {"\x7f", 1, 6, false},
      {"", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const KeySequences::Match match = sequences.Find(c.bytes);
    EXPECT_EQ(match.length, c.length);
    if (c.length > 0) {
      EXPECT_EQ(match.code, c.code);
    }
    EXPECT_EQ(match.may_grow, c.may_grow);
  }
}

// The reader on a pipe, in the C.UTF-8 locale, with one key sequence.
struct Pipe {
  Pipe() {
    EXPECT_EQ(pipe(fds), 0);
    TerminalKeys keys;
    keys.sequences.Add("\x1bOA", 1);
    reader.emplace(fds[0], std::move(keys), 25);
  }
  ~Pipe() {
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  void Write(std::string_view bytes) const {
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int fds[2] = {-1, -1};
  std::optional<TerminalReader> reader;
};

struct Utf8Locale {
  Utf8Locale() : before(std::setlocale(LC_CTYPE, nullptr)) {
    EXPECT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  ~Utf8Locale() { std::setlocale(LC_CTYPE, before.c_str()); }
  std::string before;
};

std::u32string ReadAll(TerminalReader& reader) {
  reader.TakeWaitingBytes();
  std::u32string read;
  while (std::optional<Reading> reading = reader.Read())
    read.push_back(reading->is_key ? U'#' : reading->value);
  return read;
}

TEST(TerminalReader, CharactersKeysAndBytesOfNoCharacter) {
  const Utf8Locale locale;
  struct Case {
    std::string bytes;
    std::u32string readings;  // # for the key sequence
  };
  const Case cases[] = {
      {"ab", U"ab"},
      {"\xc3\xa9", U"\u00e9"},  // é in two bytes
      {"\xe2\x96\xba"
       "a",
       U"\u25baa"},  // ► in three
      {"\x1bOA"
       "x",
       U"#x"},                                             // the key, then x
      {"\x1bOB", U"\x1bOB"},                               // no key: Esc, O and B
      {std::string("\0z", 2), std::u32string(U"\0z", 2)},  // NUL is one character
      {"\xff"
       "a",
       U"\ufffd"
       "a"},                // no character of UTF-8
      {"\xc3", U"\ufffd"},  // a character that never ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Pipe pipe;
    pipe.Write(c.bytes);
    EXPECT_EQ(ReadAll(*pipe.reader), c.readings);
    EXPECT_FALSE(pipe.reader->ended());
  }
}

// Bytes that may still grow into a longer reading wait for their rest in the loop's wait: the
// reader tells how long is left of the escape delay (25 ms here), and never waits itself.
TEST(TerminalReader, TheRestOfABegunReadingIsAwaitedByTheLoop) {
  const Utf8Locale locale;
  for (const std::string_view begun : {"\x1b", "\x1bO", "\xe2\x96"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(begun)));
    Pipe pipe;
    pipe.Write(begun);
    pipe.reader->TakeWaitingBytes();
    const int left = pipe.reader->RestWaitMs();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 25);
  }
  {
    Pipe pipe;  // the rest arrives within the delay: one key
    pipe.Write("\x1b");
    pipe.reader->TakeWaitingBytes();
    EXPECT_GT(pipe.reader->RestWaitMs(), 0);
    pipe.Write("OA");
    pipe.reader->TakeWaitingBytes();
    EXPECT_EQ(pipe.reader->RestWaitMs(), -1);
    EXPECT_EQ(ReadAll(*pipe.reader), U"#");
  }
  {
    Pipe pipe;  // nothing more within the delay: read as they stand
    pipe.Write("\x1bO");
    pipe.reader->TakeWaitingBytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(pipe.reader->RestWaitMs(), -1);
    EXPECT_EQ(ReadAll(*pipe.reader), U"\x1bO");
  }
  {
    Pipe pipe;  // a whole key or character ends the bytes: nothing to wait for
    pipe.Write("a\x1bOA\xc3\xa9");
    pipe.reader->TakeWaitingBytes();
    EXPECT_EQ(pipe.reader->RestWaitMs(), -1);
  }
}

TEST(TerminalReader, TheEndOfItsInputIsTold) {
  Pipe pipe;
  pipe.Write("q");
  close(pipe.fds[1]);
  pipe.fds[1] = -1;
  EXPECT_EQ(ReadAll(*pipe.reader), U"q");
  EXPECT_TRUE(pipe.reader->ended());
}

}  // namespace
}  // namespace emecalc

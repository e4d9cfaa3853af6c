/*
 * Feeds bytes through a pipe to RedirectedInput and compares the keys that NextKey hands out, then
 * raises signals to see them come out of the same call. An open write end stands for input that
 * may still come, a closed one for its end. The signal tests run in a child process through
 * EXPECT_EXIT and report by exit status, so the signals and their handlers never touch the test
 * runner.
 */
#include "terminal/redirected_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string_view>
#include <vector>

#include "runtime/program_exit.h"
#include "system/signals.h"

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
  // May be called twice, by a test and then by the destructor: the -1 keeps the second call from
  // closing a descriptor number that may be in use again.
  void CloseWriter() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

TEST(RedirectedInput, EveryByteIsOneKeyThenTheInputEnds) {
  Pipe input;
  // The length is needed because of the NUL: without it the string would end after "a\n".
  input.Write(std::string("a\n\0\xE9\x1B", 5));
  input.CloseWriter();
  RedirectedInput keys(input.fds[0], nullptr);
  EXPECT_FALSE(keys.IsConsole());
  // A NUL byte comes as Ctrl-2 (code 0, scan code 3), never as Ctrl-Break (code 0, scan 0).
  for (Key key : {CharacterKey(0x61), CharacterKey(0x0A), ExtendedKey(scan::kCtrl2),
                  CharacterKey(0xE9), CharacterKey(0x1B)}) {
    EXPECT_TRUE(keys.KeyWaiting());
    EXPECT_EQ(keys.NextKey(), key);
  }
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_EQ(keys.NextKey(), std::nullopt);
  EXPECT_EQ(keys.NextKey(), std::nullopt);
}

TEST(RedirectedInput, ThePairIsSeenAcrossAPauseOfThePipe) {
  // The carriage return arrives first; its line feed only later, in a write of its own.
  Pipe input;
  input.Write("\r");
  RedirectedInput keys(input.fds[0], nullptr);
  // The writer is still open, so a NextKey that waited to see whether a line feed follows would
  // hang here.
  EXPECT_EQ(keys.NextKey(), CharacterKey(13));
  input.Write("\n7");
  input.CloseWriter();
  // The line feed belongs to the carriage return already delivered and gives no key of its own.
  EXPECT_EQ(keys.NextKey(), CharacterKey('7'));
  EXPECT_EQ(keys.NextKey(), std::nullopt);
}

TEST(RedirectedInput, NothingWaitingWhileThePipeIsEmpty) {
  Pipe input;
  RedirectedInput keys(input.fds[0], nullptr);
  EXPECT_FALSE(keys.KeyWaiting());
  input.Write("7");
  EXPECT_TRUE(keys.KeyWaiting());
  keys.DiscardTypedAhead();  // bytes of a pipe are not typed ahead: the 7 stays
  EXPECT_EQ(keys.NextKey(), CharacterKey('7'));
}

// The break comes first although x was in the pipe before the signal, and x is not lost.
TEST(RedirectedInput, SigintIsCtrlBreakBeforeTheNextByte) {
  EXPECT_EXIT(
      {
        Pipe input;
        input.Write("x");
        CatchSignals(false);
        RedirectedInput keys(input.fds[0], nullptr);
        raise(SIGINT);
        const bool first_is_break = keys.NextKey() == kCtrlBreak;
        const bool then_the_byte = keys.NextKey() == CharacterKey('x');
        std::_Exit(first_is_break && then_the_byte ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RedirectedInput, SigtermAndSighupEndTheProgramWithTheirStatus) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    // 128 plus the signal's number: 15 gives 143, 1 gives 129.
    const int status = signal_number == SIGTERM ? 143 : 129;
    EXPECT_EXIT(
        {
          Pipe input;  // empty and open: NextKey would wait for ever
          CatchSignals(false);
          RedirectedInput keys(input.fds[0], nullptr);
          raise(signal_number);
          try {
            keys.NextKey();
          } catch (const TerminationRequested& end) {
            std::_Exit(end.status);
          }
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(status), "");
  }
}

// The redraw is no key: NextKey runs it once and still returns the k.
TEST(RedirectedInput, ResizeRunsTheRedraw) {
  EXPECT_EXIT(
      {
        Pipe input;
        input.Write("k");
        CatchSignals(true);
        int redraws = 0;
        RedirectedInput keys(input.fds[0], [&] { ++redraws; });
        raise(SIGWINCH);
        const bool key = keys.NextKey() == CharacterKey('k');
        std::_Exit(key && redraws == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace emecalc

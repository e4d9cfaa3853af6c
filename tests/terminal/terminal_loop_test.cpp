// The terminal front-end's loop over redirected input, without a terminal: its signals and
// its keys, for a dialogue that only takes keys.

#include "terminal/terminal_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "support/scripted_console.h"
#include "system/signals.h"

namespace emecalc {
namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[1]);
    close(fds[0]);
  }
  void Write(std::string_view bytes) {
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  int fds[2] = {-1, -1};
};

// Takes `count` keys into `taken`, then ends with status 7; with 9 when the input ends first.
Task<Ending> TakeKeys(Console& console, int count, std::vector<Key>& taken) {
  for (int i = 0; i < count; ++i) {
    const std::optional<Key> key = co_await NextKey(console);
    if (!key) co_return ProgramEnd{9};
    taken.push_back(*key);
  }
  co_return ProgramEnd{7};
}

// Redirected input on fd and a recording display, without a terminal.
Terminal WithoutATerminal(int fd) {
  Terminal terminal;
  terminal.display = std::make_unique<testing::RecordingDisplay>(false);
  terminal.input.fd = fd;
  return terminal;
}

// The loop over such a terminal.
struct RedirectedTerminal {
  explicit RedirectedTerminal(int fd) : terminal(WithoutATerminal(fd)) {}
  int Run(int count) { return RunOnTerminal(terminal, console, TakeKeys(console, count, taken)); }
  Terminal terminal;  // before the console, which shows on its display
  Console console{{}, {}, *terminal.display};
  std::vector<Key> taken;
};

TEST(TerminalLoop, RedirectedBytesAreKeysUntilTheEnd) {
  Pipe input;
  input.Write("ab");
  close(input.fds[1]);
  input.fds[1] = -1;
  RedirectedTerminal loop(input.fds[0]);
  EXPECT_EQ(loop.Run(3), 9);
  EXPECT_EQ(loop.taken, (std::vector<Key>{CharacterKey('a'), CharacterKey('b')}));
}

TEST(TerminalLoop, SigintIsCtrlBreakBeforeTheNextByte) {
  EXPECT_EXIT(
      {
        Pipe input;
        input.Write("x");
        CatchSignals(false);
        RedirectedTerminal loop(input.fds[0]);
        raise(SIGINT);
        const bool two_keys = loop.Run(2) == 7;
        const bool in_order = loop.taken.size() == 2 && loop.taken[0] == kCtrlBreak &&
                              loop.taken[1] == CharacterKey('x');
        std::_Exit(two_keys && in_order ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TerminalLoop, SigtermAndSighupEndTheProgramWithTheirStatus) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    const int status = signal_number == SIGTERM ? 143 : 129;
    EXPECT_EXIT(
        {
          Pipe input;  // empty and open: the loop would wait for ever
          CatchSignals(false);
          RedirectedTerminal loop(input.fds[0]);
          raise(signal_number);
          std::_Exit(loop.Run(1));
        },
        ::testing::ExitedWithCode(status), "");
  }
}

TEST(TerminalLoop, AResizeWithoutAScreenLosesNoKey) {
  EXPECT_EXIT(
      {
        Pipe input;
        input.Write("k");
        CatchSignals(true);
        RedirectedTerminal loop(input.fds[0]);
        raise(SIGWINCH);
        const bool ran = loop.Run(1) == 7;
        const bool key = ran && loop.taken.size() == 1 && loop.taken[0] == CharacterKey('k');
        std::_Exit(key ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace emecalc

// The whole program on a pseudo-terminal under abuse: random key streams, storms of SIGTERM,
// SIGHUP and SIGWINCH at random moments, and the terminal closed under it. Whatever happens,
// the program must not crash, must not spin while it waits, must end within a second once
// its input ends, it is told to end or its terminal goes away, and must leave a terminal that
// still exists as it found it.
//
// Every run is reproducible from its seed (the timing of the program is not, which is the
// point of the random moments). robustness_test runs one round of each check in a few
// seconds; robustness_exhaustive_test, built with more EMECALC_ROBUSTNESS_ROUNDS, runs many.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "health_checks.h"
#include "key_streams.h"
#include "pty_terminal.h"
#include "stages.h"

#ifndef EMECALC_ROBUSTNESS_ROUNDS
#define EMECALC_ROBUSTNESS_ROUNDS 1
#endif

namespace emecalc::robustness {
namespace {

using e2e::PtyOptions;
using e2e::PtyProgram;
using std::chrono::milliseconds;

constexpr int kRounds = EMECALC_ROBUSTNESS_ROUNDS;
constexpr std::uint64_t kSeed = 0x454D45;
// Pieces in one key stream: a burst is one piece, so a stream holds thousands of bytes.
constexpr int kStreamPieces = kRounds == 1 ? 120 : 400;

// What the checks did, printed at the end of the run.
struct Tally {
  long programs = 0;
  long streams = 0;
  long bytes_typed = 0;
  long signals = 0;
  long resizes = 0;
  long terminals_closed = 0;
  std::map<int, long> stream_ends;  // how many programs ended with each status
  long streams_left_running = 0;
};
Tally tally;

class TallyPrinter : public ::testing::Environment {
 public:
  void TearDown() override {
    std::printf(
        "robustness: %ld programs run, %ld key streams (%ld bytes) typed, %ld signals sent, "
        "%ld resizes, %ld terminals closed\n",
        tally.programs, tally.streams, tally.bytes_typed, tally.signals, tally.resizes,
        tally.terminals_closed);
    if (tally.streams == 0) return;
    std::printf(
        "robustness: %ld programs still ran when their stream was over; ended on their own "
        "(during the stream, or at the end of redirected input):",
        tally.streams_left_running);
    for (const auto& [status, count] : tally.stream_ends)
      std::printf(" %ld with status %d;", count, status);
    std::printf("\n");
  }
};
[[maybe_unused]] ::testing::Environment* const kTallyPrinter =
    ::testing::AddGlobalTestEnvironment(new TallyPrinter);

void SendSignal(PtyProgram& program, int signal_number) {
  program.Signal(signal_number);
  ++tally.signals;
}

void Watch(PtyProgram& program, milliseconds duration) {
  program.WaitFor([] { return false; }, duration);
}

// A run's seed and what else identifies it, for every message of its checks.
std::string Context(std::uint64_t seed, std::string_view what) {
  return "seed " + std::to_string(seed) + ", " + std::string(what);
}

// Types the stream at the terminal, piece by piece, reading the program's output between
// pieces; stops when the program ends. Returns the bytes typed (a key sent through the
// emulator counts as one).
long TypeStream(PtyProgram& program, const std::vector<StreamPiece>& stream) {
  long typed = 0;
  for (const StreamPiece& piece : stream) {
    Watch(program, milliseconds(0));
    if (!program.running()) break;
    switch (piece.kind) {
      case StreamPiece::Kind::Bytes:
        program.Type(piece.bytes);
        typed += static_cast<long>(piece.bytes.size());
        break;
      case StreamPiece::Kind::Key:
        program.Press(piece.key, piece.modifiers);
        ++typed;
        break;
      case StreamPiece::Kind::Pause:
        Watch(program, milliseconds(piece.pause_ms));
        break;
    }
  }
  return typed;
}

// Asks the program to draw its whole screen again (a SIGWINCH with the size unchanged) and
// checks that the new drawing shows exactly what the changes sent one by one had built.
void ExpectRedrawShowsTheSame(PtyProgram& program, const std::string& context) {
  const ScreenImage before = TakeScreenImage(program);
  const std::size_t sent = program.output_bytes();
  SendSignal(program, SIGWINCH);
  EXPECT_TRUE(program.WaitFor([&] { return program.output_bytes() > sent; })) << context;
  ASSERT_TRUE(SettlesWaitingForAKey(program)) << context;
  EXPECT_EQ(Differences(before, TakeScreenImage(program)), "") << context;
}

// How a check ends a program that is still running, and the status that must follow.
enum class Ending { Terminate, HangUp, CloseTerminal };

void EndAndCheck(PtyProgram& program, Ending ending, const std::string& context) {
  switch (ending) {
    case Ending::Terminate:
      SendSignal(program, SIGTERM);
      EXPECT_TRUE(EndsPromptly(program, {143})) << context;
      EXPECT_TRUE(HandedBack(program)) << context;
      break;
    case Ending::HangUp:
      SendSignal(program, SIGHUP);
      EXPECT_TRUE(EndsPromptly(program, {129})) << context;
      EXPECT_TRUE(HandedBack(program)) << context;
      break;
    case Ending::CloseTerminal:
      program.CloseTerminal();
      ++tally.terminals_closed;
      EXPECT_TRUE(EndsPromptly(program, {129})) << context;  // the hang-up signal
      break;
  }
}

// The pseudo-terminal's usual modes without echo and without the characters that raise
// signals, stop the output or take the next character literally. A stream goes on for a
// moment after the program has decided to end; on the usual terminal a key typed after it has
// handed the terminal back would be the shell's: a Ctrl-C would flush the program's last
// output, a Ctrl-\ kill and a Ctrl-Z stop it. Here such keys do nothing.
termios QuietModes() {
  int master = -1;
  int slave = -1;
  termios modes{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  modes.c_lflag &= ~tcflag_t{ECHO};
  for (int character : {VINTR, VQUIT, VSUSP, VSTOP, VSTART, VLNEXT, VDISCARD})
    modes.c_cc[character] = _POSIX_VDISABLE;
  return modes;
}

StreamMix MixFor(int n) {
  constexpr StreamMix kMixes[] = {StreamMix::Anything, StreamMix::NoBreak, StreamMix::Dialogue};
  return kMixes[n % 3];
}

TEST(KeyStreams, TypedAtTheTerminal) {
  for (int n = 0; n < 6 * kRounds; ++n) {
    const std::uint64_t seed = kSeed + static_cast<std::uint64_t>(n);
    const std::string context = Context(seed, "key stream typed at the terminal");
    Random random(seed);
    const std::vector<StreamPiece> stream =
        MakeKeyStream(random, MixFor(n), random.Between(kStreamPieces / 6, kStreamPieces));
    const bool failed_before = ::testing::Test::HasFailure();
    {
      PtyOptions options;
      options.modes = QuietModes();
      PtyProgram program(options);
      ++tally.programs;
      ++tally.streams;
      // Typed once the program has set up the terminal (see WayTo).
      ASSERT_TRUE(Follow(program, WayTo(Stage::IntroductionPause, random, false))) << context;
      tally.bytes_typed += TypeStream(program, stream);
      program.WaitUntilWaitingForKey();
      if (program.running()) {
        ++tally.streams_left_running;
        ASSERT_TRUE(SettlesWaitingForAKey(program)) << context;
        ExpectRedrawShowsTheSame(program, context);
        EndAndCheck(program, static_cast<Ending>(n % 3), context);
      } else {
        EXPECT_TRUE(EndsPromptly(program, {0, 1, 130})) << context;
        EXPECT_TRUE(HandedBack(program)) << context;
        if (auto status = program.WaitForExit(milliseconds(0))) ++tally.stream_ends[*status];
      }
    }
    if (!failed_before && ::testing::Test::HasFailure())
      ADD_FAILURE() << context << ": the stream was " << Describe(stream);
  }
}

// Writes all of the bytes to a descriptor that does not block, reading the program's output
// while the pipe is full. False when the program has stopped reading for good.
bool WriteAll(PtyProgram& program, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      Watch(program, milliseconds(1));
      if (!program.running()) return false;
    } else {
      return false;  // EPIPE: the program has ended
    }
  }
  return true;
}

TEST(KeyStreams, RedirectedInputWithTheScreenOnTheTerminal) {
  std::signal(SIGPIPE, SIG_IGN);  // a write after the program ended fails instead
  for (int n = 0; n < 3 * kRounds; ++n) {
    const std::uint64_t seed = kSeed + 500 + static_cast<std::uint64_t>(n);
    const std::string context = Context(seed, "key stream as redirected input");
    Random random(seed);
    const std::vector<StreamPiece> stream =
        MakeKeyStream(random, MixFor(n), random.Between(kStreamPieces / 6, kStreamPieces), true);
    const bool failed_before = ::testing::Test::HasFailure();
    {
      int input[2];
      ASSERT_EQ(pipe(input), 0);
      PtyOptions options;
      options.stdin_fd = input[0];
      PtyProgram program(options);
      ++tally.programs;
      ++tally.streams;
      close(input[0]);
      fcntl(input[1], F_SETFL, O_NONBLOCK);
      for (const StreamPiece& piece : stream) {
        if (piece.kind == StreamPiece::Kind::Pause) {
          Watch(program, milliseconds(piece.pause_ms));
        } else if (!WriteAll(program, input[1], piece.bytes)) {
          break;
        } else {
          tally.bytes_typed += static_cast<long>(piece.bytes.size());
        }
      }
      program.WaitUntilWaitingForKey();
      if (program.running()) {
        ++tally.streams_left_running;
        EXPECT_TRUE(StaysIdle(program, milliseconds(100))) << context;
      }
      close(input[1]);  // the end of the input
      EXPECT_TRUE(EndsPromptly(program, {0, 1, 130})) << context;
      if (auto status = program.WaitForExit(milliseconds(0))) ++tally.stream_ends[*status];
      EXPECT_TRUE(HandedBack(program)) << context;
    }
    if (!failed_before && ::testing::Test::HasFailure())
      ADD_FAILURE() << context << ": the stream was " << Describe(stream);
  }
}

// Brings a new program to the stage and lets a random moment pass: from nothing at all to past
// the 200 ms that the report pauses ignore keys for.
void BringToStage(PtyProgram& program, Stage stage, Random& random, const std::string& context) {
  const bool paced = random.Percent(50);
  ASSERT_TRUE(Follow(program, WayTo(stage, random, paced))) << context;
  const bool report_pause = stage == Stage::FatalPause || stage == Stage::BreakPause;
  Watch(program, milliseconds(random.Between(0, report_pause ? 350 : 60)));
}

std::string StageContext(std::uint64_t seed, Stage stage, std::string_view what) {
  return Context(seed, std::string(what) + " during " + std::string(StageName(stage)));
}

void ResizeAtRandom(PtyProgram& program, Random& random) {
  program.Resize(random.Between(2, 60), random.Between(2, 200));
  ++tally.resizes;
}

TEST(SignalStorms, TerminateAndHangUpEndTheProgramAtAnyMoment) {
  int run = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (Stage stage : kStages) {
      // Storms of SIGTERM, of SIGHUP, and of both, with SIGWINCH and resizes among them.
      const int kind = run % 3;
      const std::uint64_t seed = kSeed + 1000 + static_cast<std::uint64_t>(run++);
      const std::string context = StageContext(seed, stage,
                                               kind == 0   ? "SIGTERM storm"
                                               : kind == 1 ? "SIGHUP storm"
                                                           : "SIGTERM and SIGHUP storm");
      Random random(seed);
      PtyProgram program;
      ++tally.programs;
      BringToStage(program, stage, random, context);
      const int count = random.Between(1, 30);
      for (int n = 1; n <= count; ++n) {
        const int roll = n == count ? 0 : random.Below(100);  // the last one always ends it
        if (roll < 50) {
          const bool terminate = kind == 0 || (kind == 2 && random.Percent(50));
          SendSignal(program, terminate ? SIGTERM : SIGHUP);
        } else if (roll < 90) {
          SendSignal(program, SIGWINCH);
        } else {
          ResizeAtRandom(program, random);
        }
        if (random.Percent(30)) Watch(program, milliseconds(random.Between(0, 3)));
      }
      switch (kind) {
        case 0:
          EXPECT_TRUE(EndsPromptly(program, {143})) << context;
          break;
        case 1:
          EXPECT_TRUE(EndsPromptly(program, {129})) << context;
          break;
        default:
          EXPECT_TRUE(EndsPromptly(program, {129, 143})) << context;
          break;
      }
      EXPECT_TRUE(HandedBack(program)) << context;
    }
  }
}

// Waits until the program has drawn something since `sent` bytes and then waits for a key.
::testing::AssertionResult RedrawnAndWaiting(PtyProgram& program, std::size_t sent) {
  if (!program.WaitFor([&] { return program.output_bytes() > sent; }))
    return ::testing::AssertionFailure() << "nothing was drawn";
  return SettlesWaitingForAKey(program);
}

// One storm of resizes and SIGWINCH on a program at the stage. Two programs take the same
// keys: the reference in peace, the other through the storm, and afterwards the stormed one
// must show what the reference shows.
void ResizeStorm(std::uint64_t seed, Stage stage) {
  const std::string context = StageContext(seed, stage, "SIGWINCH storm");
  Random random(seed);
  const bool paced = random.Percent(50);
  const std::vector<Step> way = WayTo(stage, random, paced);
  PtyProgram reference;
  ++tally.programs;
  ASSERT_TRUE(Follow(reference, way)) << context;
  ASSERT_TRUE(SettlesWaitingForAKey(reference)) << context;
  const ScreenImage at_stage = TakeScreenImage(reference);

  // While the terminal is too small for the screen, the program drops the keys typed at it,
  // with a beep. The storm must not come before the stormed program has taken every key of
  // the way (typed ahead of it, it may take a while under load), or it would rightly end up
  // elsewhere: it starts once the program shows the stage, and after a random moment from
  // there (the pause after a report sleeps a while first, and storms may come in that sleep).
  PtyProgram stormed;
  ++tally.programs;
  ASSERT_TRUE(Follow(stormed, way)) << context;
  ASSERT_TRUE(stormed.WaitFor([&] {
    return Differences(at_stage, TakeScreenImage(stormed)).empty();
  })) << context
      << ": the program never showed the stage: "
      << Differences(at_stage, TakeScreenImage(stormed));
  const int bells_before = stormed.bells();
  const bool report_pause = stage == Stage::FatalPause || stage == Stage::BreakPause;
  Watch(stormed, milliseconds(random.Between(0, report_pause ? 350 : 60)));

  const int count = random.Between(1, 25);
  std::string storm;  // what the storm did, for the messages
  for (int n = 0; n < count; ++n) {
    const int roll = random.Below(100);
    if (roll < 45) {
      ResizeAtRandom(stormed, random);
      storm += " " + std::to_string(stormed.rows()) + "x" + std::to_string(stormed.columns());
    } else if (roll < 80) {
      SendSignal(stormed, SIGWINCH);
      storm += " SIGWINCH";
    } else {
      const int pause_ms = random.Between(0, 20);
      Watch(stormed, milliseconds(pause_ms));
      storm += " " + std::to_string(pause_ms) + " ms";
    }
  }
  const std::string stormed_context = context + "; the storm:" + storm;
  // Back to 80 by 25, with a last redraw in any case.
  const std::size_t sent = stormed.output_bytes();
  if (stormed.rows() != 25 || stormed.columns() != 80) {
    stormed.Resize(25, 80);
    ++tally.resizes;
  } else {
    SendSignal(stormed, SIGWINCH);
  }
  ASSERT_TRUE(RedrawnAndWaiting(stormed, sent)) << stormed_context;
  EXPECT_EQ(Differences(at_stage, TakeScreenImage(stormed)), "") << stormed_context;
  EXPECT_EQ(stormed.bells(), bells_before)
      << stormed_context << ": the program beeped in the storm";

  // Both go on alike.
  const WayOut out = WayOutOf(stage);
  const std::size_t reference_sent = reference.output_bytes();
  const std::size_t stormed_sent = stormed.output_bytes();
  reference.Type(out.bytes);
  stormed.Type(out.bytes);
  if (out.status) {
    EXPECT_TRUE(EndsPromptly(reference, {*out.status})) << context;
    EXPECT_TRUE(EndsPromptly(stormed, {*out.status})) << stormed_context;
  } else {
    ASSERT_TRUE(RedrawnAndWaiting(reference, reference_sent)) << context;
    ASSERT_TRUE(RedrawnAndWaiting(stormed, stormed_sent)) << stormed_context;
  }
  EXPECT_EQ(Differences(TakeScreenImage(reference), TakeScreenImage(stormed)), "")
      << stormed_context << ", after typing " << out.bytes;
  if (out.status) {
    EXPECT_TRUE(HandedBack(stormed)) << stormed_context;
  } else {
    EndAndCheck(stormed, Ending::Terminate, stormed_context);
  }
}

TEST(SignalStorms, ResizeStormsLeaveTheScreenAsItWas) {
  int run = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (Stage stage : kStages) {
      ResizeStorm(kSeed + 2000 + static_cast<std::uint64_t>(run++), stage);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// The storm of this seed comes in the results' pause of a way typed all at once, and makes the
// terminal too small several times: it once came while the program still took the keys of
// the way, which it dropped, and the program then waited at the third entry.
TEST(SignalStorms, AStormWaitsUntilTheKeysTypedAheadAreTaken) {
  ResizeStorm(kSeed + 2104, Stage::ResultsPause);
}

TEST(ClosedTerminal, TheProgramEndsOnItsOwnAtAnyMoment) {
  int run = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (Stage stage : kStages) {
      const std::uint64_t seed = kSeed + 3000 + static_cast<std::uint64_t>(run++);
      const std::string context = StageContext(seed, stage, "terminal closed");
      Random random(seed);
      PtyProgram program;
      ++tally.programs;
      BringToStage(program, stage, random, context);
      EndAndCheck(program, Ending::CloseTerminal, context);
    }
  }
}

// The processor time each program uses while all of them wait for the same while (Scaled);
// none may use more than a quarter of it.
void ExpectAllIdle(std::vector<std::unique_ptr<PtyProgram>>& programs, milliseconds duration,
                   std::string_view what) {
  duration = Scaled(duration);
  std::vector<long> before;
  before.reserve(programs.size());
  for (auto& program : programs) before.push_back(CpuMilliseconds(program->pid()));
  Watch(*programs.front(), duration);
  for (std::size_t n = 0; n < programs.size(); ++n) {
    const Stage stage = kStages[n];
    ASSERT_TRUE(programs[n]->running()) << StageName(stage) << what;
    const long used = CpuMilliseconds(programs[n]->pid()) - before[n];
    EXPECT_LE(used * 4, duration.count())
        << "the program used " << used << " ms of processor time in " << duration.count()
        << " ms while waiting in " << StageName(stage) << what;
  }
}

// Under nohup no signal tells the program that its terminal has gone; it must notice by
// itself: the end of its input, as a normal end in a pause (0) and as "Input past end of file"
// in line entry (1), or the break's end (130) when the terminal goes in its pause.
TEST(ClosedTerminal, TheProgramEndsOnItsOwnUnderNohup) {
  int run = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (Stage stage : kStages) {
      const std::uint64_t seed = kSeed + 3500 + static_cast<std::uint64_t>(run++);
      const std::string context = StageContext(seed, stage, "terminal closed under nohup");
      Random random(seed);
      PtyOptions options;
      options.hangup_ignored = true;
      PtyProgram program(options);
      ++tally.programs;
      BringToStage(program, stage, random, context);
      program.CloseTerminal();
      ++tally.terminals_closed;
      EXPECT_TRUE(EndsPromptly(program, {0, 1, 130})) << context;
    }
  }
}

TEST(Waiting, TheProgramWaitsWithoutSpinningAtEveryStage) {
  // One program at each stage, all watched at once.
  std::vector<std::unique_ptr<PtyProgram>> programs;
  for (Stage stage : kStages) {
    const std::uint64_t seed = kSeed + 4000 + static_cast<std::uint64_t>(stage);
    Random random(seed);
    programs.push_back(std::make_unique<PtyProgram>());
    ++tally.programs;
    ASSERT_TRUE(Follow(*programs.back(), WayTo(stage, random, true)))
        << StageContext(seed, stage, "waiting");
  }
  for (auto& program : programs) ASSERT_TRUE(SettlesWaitingForAKey(*program));
  ExpectAllIdle(programs, milliseconds(500), "");
  // Also while the terminal is too small and each shows its notice instead.
  for (auto& program : programs) {
    const std::size_t sent = program->output_bytes();
    program->Resize(20, 60);
    ++tally.resizes;
    ASSERT_TRUE(RedrawnAndWaiting(*program, sent));
  }
  ExpectAllIdle(programs, milliseconds(300), ", the terminal too small");
  for (auto& program : programs) EndAndCheck(*program, Ending::Terminate, "waiting");
}

}  // namespace
}  // namespace emecalc::robustness

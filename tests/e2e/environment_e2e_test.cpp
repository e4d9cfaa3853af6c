// The program in the environments that break programs: closed standard descriptors, an output
// that cannot be written or whose reader goes away, and crashes. Every end must be honest: the
// right exit status and message, at once, and the terminal handed back as it was found.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "error_pipe.h"
#include "expected_screens.h"
#include "pty_terminal.h"

namespace emecalc::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPromptly{1000};
constexpr int kSigpipeStatus = 128 + SIGPIPE;

RedirectedSetup Redirection(std::optional<std::string> input, OutputTo output,
                            std::size_t reader_takes = 1) {
  RedirectedSetup setup;
  setup.input = std::move(input);
  setup.output = output;
  setup.reader_takes = reader_takes;
  return setup;
}

TEST(Environments, WithoutATerminal) {
  struct Case {
    const char* name;
    RedirectedSetup setup;
    int status;
    std::string err;
  };
  const std::string many = ManyRuns();
  const Case cases[] = {
      {"standard input closed: an empty input, the end at the first key wait",
       Redirection(std::nullopt, OutputTo::Pipe), 0, ""},
      {"standard output closed", Redirection(kWorkedExampleAnswers, OutputTo::Closed), 1,
       "emecalc: standard output is closed\n"},
      {"standard output /dev/full", Redirection(kWorkedExampleAnswers, OutputTo::DevFull), 1,
       "emecalc: cannot write the transcript: No space left on device\n"},
      {"a reader that has gone before the first screen",
       Redirection(many, OutputTo::EarlyLeaver, 0), kSigpipeStatus, ""},
      {"a reader that leaves after the first bytes", Redirection(many, OutputTo::EarlyLeaver, 10),
       kSigpipeStatus, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RedirectedRun run = RunRedirected(c.setup);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_LT(run.took, kPromptly);
    if (c.setup.output == OutputTo::EarlyLeaver) {
      // Reading stopped with the failed write: far from the end of the answers.
      EXPECT_LT(run.input_read, static_cast<long>(many.size()) / 10);
      if (c.setup.reader_takes == 0) {
        // The first write comes when the key of the introduction's pause has cleared the
        // screen: that one byte is all the program read.
        EXPECT_EQ(run.input_read, 1);
      }
    }
  }
}

TEST(Environments, StandardInputClosedGivesTheTranscriptOfAnEmptyInput) {
  // The transcript of an empty input: the introduction, written once at the end.
  const RedirectedRun run = RunRedirected(Redirection(std::nullopt, OutputTo::Pipe));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\f'), 1);
  EXPECT_NE(run.out.find(std::string(kPausePrompt)), std::string::npos);
}

TEST(Environments, StandardErrorClosedChangesNothingElse) {
  const RedirectedRun usual = RunRedirected(Redirection(kWorkedExampleAnswers, OutputTo::Pipe));
  RedirectedSetup setup = Redirection(kWorkedExampleAnswers, OutputTo::Pipe);
  setup.stderr_closed = true;
  const RedirectedRun run = RunRedirected(setup);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(usual.status, 0);
  EXPECT_EQ(run.out, usual.out);
  EXPECT_LT(run.took, kPromptly);
}

// The terminal exactly as before: `stty -a`, a visible cursor, normal cursor keys, the pen at
// its default colours.
void ExpectTerminalAsFound(PtyProgram& program) {
  EXPECT_EQ(program.SttyAll(), program.stty_at_start());
  EXPECT_TRUE(program.Cursor().visible);
  EXPECT_FALSE(program.cursor_keys_in_application_mode());
  EXPECT_TRUE(program.pen_is_default());
}

// Programs on a terminal that end by themselves, at once.
TEST(Environments, OnATerminal) {
  struct Case {
    const char* name;
    bool stdin_closed;
    bool stdout_read_only;
    int status;
    std::string err;
  };
  const Case cases[] = {
      // An empty input: the introduction, and the end at its pause.
      {"standard input closed", true, false, 0, ""},
      {"a terminal that cannot be written", false, true, 1,
       "emecalc: cannot write to the terminal: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorPipe err;
    PtyOptions options;
    options.stdin_closed = c.stdin_closed;
    options.stdout_read_only = c.stdout_read_only;
    options.stderr_fd = err.fds[1];
    options.record_stty = true;
    const auto started = Clock::now();
    PtyProgram program(options);
    EXPECT_EQ(program.WaitForExit(), c.status);
    EXPECT_LT(Clock::now() - started, kPromptly);
    EXPECT_EQ(err.Text(), c.err);
    EXPECT_EQ(program.SttyAll(), program.stty_at_start());
    if (c.stdin_closed) {
      EXPECT_EQ(program.RowText(22), Indented(kPausePrompt, kLabelColumn));
      ExpectTerminalAsFound(program);
    }
  }
}

TEST(Environments, CrashesHandTheTerminalBack) {
  struct Case {
    const char* name;
    const char* crash;  // EMECALC_TEST_CRASH
    bool in_an_entry;   // else in the introduction's pause
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"SIGSEGV during an entry", "segv:!", true, 128 + SIGSEGV, ""},
      {"SIGSEGV during a pause", "segv:!", false, 128 + SIGSEGV, ""},
      {"abort during an entry", "abort:!", true, 128 + SIGABRT, ""},
      {"std::terminate during a pause", "terminate:!", false, 128 + SIGABRT,
       "emecalc: ended by an unexpected failure\n"},
      {"out of memory escaping the dialogue during an entry", "throw:!", true, 1,
       "emecalc: out of memory\n"},
      {"out of memory escaping the dialogue during a pause", "throw:!", false, 1,
       "emecalc: out of memory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorPipe err;
    PtyOptions options;
    options.program = CrashSeamProgramPath();
    options.extra_environment = {std::string("EMECALC_TEST_CRASH=") + c.crash};
    options.stderr_fd = err.fds[1];
    options.record_stty = true;
    PtyProgram program(options);
    ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
    ASSERT_TRUE(program.WaitUntilWaitingForKey());
    if (c.in_an_entry) {
      program.Type(" ");
      ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
      program.Type("12");
      ASSERT_TRUE(program.WaitForText(LabelRow(1), EntryColumn(1), "12"));
      ASSERT_TRUE(program.WaitUntilWaitingForKey());
    }
    const auto typed = Clock::now();
    program.Type("!");
    EXPECT_EQ(program.WaitForExit(), c.status);
    EXPECT_LT(Clock::now() - typed, kPromptly);
    EXPECT_EQ(err.Text(), c.err);
    ExpectTerminalAsFound(program);
  }
}

TEST(Environments, TheInstalledProgramHasNoCrashSeam) {
  // The same setting means nothing to the program itself: "!" is typed like any key.
  PtyOptions options;
  options.extra_environment = {"EMECALC_TEST_CRASH=segv:!"};
  PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  program.Type("!");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  program.Type("!");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), EntryColumn(1), "!"));
  EXPECT_TRUE(program.running());
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 143);
}

}  // namespace
}  // namespace emecalc::e2e

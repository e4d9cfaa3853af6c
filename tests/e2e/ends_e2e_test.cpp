// The program's ends from outside: signals, write failures, limits and unreadable input, each
// on the built program. Every end must be honest: the right exit status and message, within a
// second, the transcript written so far kept, and the terminal handed back as it was found.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "error_pipe.h"
#include "expected_screens.h"
#include "pty_terminal.h"

namespace emecalc::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kWithinASecond{1000};

// Crashes and the like dump no core into the build folder.
class Ends : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
};

// The program started without a terminal: standard input from a descriptor, standard output
// into a pipe the test reads when it likes (or a descriptor given), standard error into a pipe.
class Child {
 public:
  struct Setup {
    std::vector<std::string> arguments;
    int stdin_fd = -1;                 // -1: /dev/null
    int stdout_fd = -1;                // -1: a pipe, read through out()
    bool pipe_signal_ignored = false;  // started with SIGPIPE ignored, as some shells do
    std::function<void()> in_child;    // limits, just before the program starts
  };

  explicit Child(const Setup& setup) {
    int out[2] = {-1, -1};
    int err[2];
    if ((setup.stdout_fd < 0 && pipe(out) != 0) || pipe(err) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int in = setup.stdin_fd >= 0 ? setup.stdin_fd : open("/dev/null", O_RDONLY);
      dup2(in, 0);
      dup2(setup.stdout_fd >= 0 ? setup.stdout_fd : out[1], 1);
      dup2(err[1], 2);
      for (int fd = 3; fd < 256; ++fd) close(fd);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) signal(s, SIG_DFL);
      if (setup.pipe_signal_ignored) signal(SIGPIPE, SIG_IGN);
      if (setup.in_child) setup.in_child();
      std::vector<std::string> arguments{ProgramPath()};
      arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
      std::vector<char*> argv;
      argv.reserve(arguments.size() + 1);
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (out[1] >= 0) close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    Wait(milliseconds(0));
    if (out_ >= 0) close(out_);
    close(err_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status (128 + n for a signal n), or nothing when it did not end in time; then it
  // is killed, so that its pipes end.
  std::optional<int> Wait(milliseconds patience = kPatience) {
    const auto deadline = Clock::now() + patience;
    while (Running() && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(2));
    if (!status_ && !killed_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      killed_ = true;
    }
    return status_;
  }
  bool Running() {
    int status = 0;
    if (!status_ && !killed_ && waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return !status_ && !killed_;
  }
  std::string Err() { return ReadToEnd(err_); }
  int out() const { return out_; }
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::optional<int> status_;
  bool killed_ = false;
};

// The bytes waiting in a pipe.
int Waiting(int fd) {
  int bytes = 0;
  ioctl(fd, FIONREAD, &bytes);
  return bytes;
}

// The program reading the bytes from a file, with the arguments.
Child::Setup Reading(const std::string& input, const std::vector<std::string>& arguments = {}) {
  Child::Setup setup;
  setup.arguments = arguments;
  setup.stdin_fd = TemporaryFileWith(input);
  return setup;
}

// SIGTERM and SIGHUP while the program is blocked writing its transcript into a pipe whose
// reader does not read: the program ends at once with its status, and what it wrote stays.
TEST_F(Ends, TerminationWhileBlockedInAWrite) {
  const std::string many = ManyRuns();
  // The whole transcript, from a reader that reads.
  std::string whole;
  {
    Child reader_reads(Reading(many));
    whole = ReadToEnd(reader_reads.out());
    ASSERT_EQ(reader_reads.Wait(), 1);  // the answers end in the middle of a run
  }
  ASSERT_GT(whole.size(), std::size_t{200} * 1000);
  struct Case {
    int signal;
    int status;
  };
  for (const Case& c : {Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    SCOPED_TRACE(strsignal(c.signal));
    Child child(Reading(many));
    // The pipe full and the program blocked on it, or long over the patience.
    const auto deadline = Clock::now() + kPatience;
    while (Waiting(child.out()) < 60000 && Clock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(5));
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(child.Running()) << "ended before the signal";
    kill(child.pid(), c.signal);
    const auto sent = Clock::now();
    EXPECT_EQ(child.Wait(), c.status);
    EXPECT_LT(Clock::now() - sent, kWithinASecond);
    EXPECT_EQ(child.Err(), "");
    const std::string kept = ReadToEnd(child.out());
    EXPECT_GE(kept.size(), std::size_t{60000});
    EXPECT_EQ(kept, whole.substr(0, kept.size())) << "the transcript so far, unchanged";
  }
}

// The note of a terminal type the terminfo database lacks is said at every end: also when
// SIGTERM comes while the program is blocked writing its transcript into a pipe that nobody
// reads, its keys typed at the terminal, and the program ends at once.
TEST_F(Ends, TheNoteOfASubstitutedTerminalTypeIsSaidAtAnEndDuringABlockedWrite) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const int pipe_size = fcntl(out[1], F_SETPIPE_SZ, 4096);  // full after a few runs
  ASSERT_GT(pipe_size, 0);
  ErrorPipe err;
  PtyOptions options;
  options.term = "xterm-nosuchentry";
  options.stdout_fd = out[1];
  options.stderr_fd = err.fds[1];
  PtyProgram program(options);
  close(out[1]);
  ASSERT_TRUE(program.WaitUntilWaitingForKey());  // the terminal in the program's modes
  std::string runs = "\r";
  for (int i = 0; i < 20; ++i) runs += "500\r1\r22\r252\r22\r.5\r.8\r50\r-1\r\ry\r";
  program.Type(runs);
  // The pipe as full as the next screen lets it be, and the program blocked on it with more
  // to write: nothing more comes for a while.
  const auto deadline = Clock::now() + kPatience;
  for (int before = -1; Clock::now() < deadline;) {
    std::this_thread::sleep_for(milliseconds(100));
    const int now = Waiting(out[0]);
    if (now == before && now > pipe_size / 2) break;
    before = now;
  }
  ASSERT_GT(Waiting(out[0]), pipe_size / 2);
  ASSERT_TRUE(program.running()) << "ended before the signal";
  program.Signal(SIGTERM);
  const auto sent = Clock::now();
  EXPECT_EQ(program.WaitForExit(), 143);
  EXPECT_LT(Clock::now() - sent, kWithinASecond);
  close(out[0]);
  EXPECT_EQ(err.Text(),
            "emecalc: terminal type \"xterm-nosuchentry\" is not in the terminfo database; used "
            "\"xterm-256color\" instead\n");
}

// SIGINT while the program is blocked writing its transcript into a pipe whose reader does not
// read (emecalc < runs > fifo): nothing moves, so the interrupt stops the program at once, by
// SIGINT (130), keeping what it wrote, rather than waiting as a Ctrl-Break that the next pause
// would drop.
TEST_F(Ends, InterruptWhileBlockedInAWriteStopsTheProgram) {
  const std::string many = ManyRuns();
  Child child(Reading(many));
  const auto deadline = Clock::now() + kPatience;
  while (Waiting(child.out()) < 60000 && Clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(5));
  std::this_thread::sleep_for(milliseconds(100));
  ASSERT_TRUE(child.Running()) << "ended before the signal";
  kill(child.pid(), SIGINT);
  const auto sent = Clock::now();
  EXPECT_EQ(child.Wait(), 130);
  EXPECT_LT(Clock::now() - sent, kWithinASecond);
  EXPECT_EQ(child.Err(), "");
  const std::string kept = ReadToEnd(child.out());
  EXPECT_GE(kept.size(), std::size_t{60000});
  // What it wrote is the start of the run's transcript, the introduction first.
  EXPECT_EQ(kept.substr(0, 66),
            "This program calculates EME station capability based on the method");
}

// Every failed write of the program's output, in every mode, with the same message form; a
// reader that has gone away ends the program by SIGPIPE even where SIGPIPE was ignored.
TEST_F(Ends, WriteFailuresInEveryMode) {
  struct Mode {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    const char* what;
  };
  const Mode modes[] = {
      {"the screens' transcript", {}, ManyRuns(), "the transcript"},
      {"--help", {"--help"}, "", "standard output"},
      {"--version", {"--version"}, "", "standard output"},
      {"one station",
       {"--solve", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
       "",
       "standard output"},
      {"a batch", {"--solve"}, "500,1,22,252,22,.5,.8,50,-1\n", "standard output"},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    {
      Child::Setup setup = Reading(mode.input, mode.arguments);
      setup.stdout_fd = open("/dev/full", O_WRONLY);
      Child child(setup);
      close(setup.stdout_fd);
      EXPECT_EQ(child.Wait(), 1);
      EXPECT_EQ(child.Err(),
                std::string("emecalc: cannot write ") + mode.what + ": No space left on device\n");
    }
    for (bool ignored : {false, true}) {
      SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      close(fds[0]);  // the reader has gone before the first byte
      Child::Setup setup = Reading(mode.input, mode.arguments);
      setup.stdout_fd = fds[1];
      setup.pipe_signal_ignored = ignored;
      Child child(setup);
      close(fds[1]);
      EXPECT_EQ(child.Wait(), 128 + SIGPIPE);
      EXPECT_EQ(child.Err(), "");
    }
  }
}

// A file size limit (ulimit -f) reached by the transcript: the write fails with EFBIG and takes
// the write-failure end; the bytes within the limit stay.
TEST_F(Ends, TheFileSizeLimitIsAWriteFailure) {
  char name[] = "/tmp/emecalc-ends-XXXXXX";
  const int file = mkstemp(name);
  ASSERT_GE(file, 0);
  unlink(name);
  Child::Setup setup = Reading(ManyRuns());
  setup.stdout_fd = file;
  setup.in_child = [] {
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  Child child(setup);
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_EQ(child.Err(), "emecalc: cannot write the transcript: File too large\n");
  struct stat written {};
  fstat(file, &written);
  EXPECT_GT(written.st_size, 0);
  EXPECT_LE(written.st_size, 1024);
  close(file);
}

// Standard input that cannot be read is told, in every mode, with status 1.
TEST_F(Ends, AFolderAsStandardInput) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--solve"}}) {
    SCOPED_TRACE(arguments.empty() ? "the screens" : "the batch");
    Child::Setup setup;
    setup.arguments = arguments;
    setup.stdin_fd = open(".", O_RDONLY | O_DIRECTORY);
    Child child(setup);
    close(setup.stdin_fd);
    EXPECT_EQ(child.Wait(), 1);
    EXPECT_EQ(child.Err(), "emecalc: standard input: Is a directory\n");
  }
}

void ExpectTerminalAsFound(PtyProgram& program) {
  EXPECT_EQ(program.SttyAll(), program.stty_at_start());
  EXPECT_TRUE(program.Cursor().visible);
  EXPECT_FALSE(program.cursor_keys_in_application_mode());
  EXPECT_TRUE(program.pen_is_default());
}

// Waits for the introduction's pause; with in_an_entry, goes on into the first entry and types.
void ReachTheWait(PtyProgram& program, bool in_an_entry) {
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
  if (!in_an_entry) return;
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  program.Type("12");
  ASSERT_TRUE(program.WaitForText(LabelRow(1), EntryColumn(1), "12"));
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
}

// Every signal whose default action ends the process, and that the program has no other use
// for, ends it by that signal, after the terminal has been handed back.
TEST_F(Ends, EndingSignalsHandTheTerminalBack) {
  struct Case {
    int signal;
    bool in_an_entry;  // else at the introduction's pause
  };
  const Case cases[] = {
      {SIGQUIT, false}, {SIGQUIT, true},    {SIGUSR1, false},     {SIGUSR1, true},
      {SIGUSR2, false}, {SIGALRM, false},   {SIGVTALRM, false},   {SIGPROF, false},
      {SIGXCPU, false}, {SIGTRAP, false},   {SIGSYS, false},      {SIGPWR, false},
      {SIGPOLL, false}, {SIGSTKFLT, false}, {SIGRTMIN + 2, true}, {SIGRTMAX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) +
                 (c.in_an_entry ? " in an entry" : " at a pause"));
    ErrorPipe err;
    PtyOptions options;
    options.stderr_fd = err.fds[1];
    options.record_stty = true;
    PtyProgram program(options);
    ReachTheWait(program, c.in_an_entry);
    program.Signal(c.signal);
    const auto sent = Clock::now();
    EXPECT_EQ(program.WaitForExit(), 128 + c.signal);
    EXPECT_LT(Clock::now() - sent, kWithinASecond);
    EXPECT_EQ(err.Text(), "");
    ExpectTerminalAsFound(program);
  }
}

// At a terminal, the keys from it: a transcript past the file size limit, and a folder as
// standard input with the screen on the terminal.
TEST_F(Ends, FaultsWithATerminal) {
  {
    SCOPED_TRACE("ulimit -f 1 and the transcript to a file, the keys from the terminal");
    char name[] = "/tmp/emecalc-ends-XXXXXX";
    const int file = mkstemp(name);
    ASSERT_GE(file, 0);
    unlink(name);
    ErrorPipe err;
    PtyOptions options;
    options.stdout_fd = file;
    options.stderr_fd = err.fds[1];
    options.record_stty = true;
    // The limit is the test's own for the moment of the fork: the program inherits it.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limit{1024, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    PtyProgram program(options);
    setrlimit(RLIMIT_FSIZE, &before);
    for (char key : std::string("\r500\r1\r22\r252\r22\r.5\r.8\r50\r-1\r\rn\r")) {
      if (!program.running()) break;
      program.Type(std::string(1, key));
      program.WaitUntilWaitingForKey(milliseconds(2000));
    }
    EXPECT_EQ(program.WaitForExit(), 1);
    EXPECT_EQ(err.Text(), "emecalc: cannot write the transcript: File too large\n");
    EXPECT_EQ(program.SttyAll(), program.stty_at_start());
    EXPECT_FALSE(program.cursor_keys_in_application_mode());
    close(file);
  }
  {
    SCOPED_TRACE("a folder as standard input, the screen on the terminal");
    const int folder = open(".", O_RDONLY | O_DIRECTORY);
    ErrorPipe err;
    PtyOptions options;
    options.stdin_fd = folder;
    options.stderr_fd = err.fds[1];
    options.record_stty = true;
    PtyProgram program(options);
    close(folder);
    EXPECT_EQ(program.WaitForExit(), 1);
    EXPECT_EQ(err.Text(), "emecalc: standard input: Is a directory\n");
    ExpectTerminalAsFound(program);
  }
}

// Out of memory while the terminal is taken over, at limits of the address space from where
// the loader fails to where the program runs: every start ends honestly, with a message and
// status 1 and the terminal as found, or the loader's 127, or runs on. Under the sanitizers
// the address space cannot be limited (their shadow memory is reserved up front).
TEST_F(Ends, OutOfMemoryWhileTheTerminalIsTakenOver) {
  if (kUnderAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
  const AddressLimitScript script;
  int reported = 0;
  int running = 0;  // the starts in a row that ran to the first pause
  // From below where the loader fails (about 4.5 MB for the program with its C++ runtime linked
  // in, 5 MB with the shared one) upwards in small steps, since the limits at which the program
  // starts but cannot take the terminal over span only a few hundred kilobytes; with the
  // address space laid out alike at every start (setarch -R), until the program has run at
  // five limits in a row.
  for (int kilobytes = 3000; kilobytes <= 16000 && running < 5; kilobytes += 50) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kilobytes));
    ErrorPipe err;
    PtyOptions options;
    options.program = script.path();
    options.extra_environment = AddressLimitScript::Environment(kilobytes);
    options.stderr_fd = err.fds[1];
    options.record_stty = true;
    PtyProgram program(options);
    // Until it ends or shows the first pause, whichever comes first.
    const auto paused = [&] {
      return program.Text(22, kLabelColumn, static_cast<int>(kPausePrompt.size())) == kPausePrompt;
    };
    program.WaitFor([&] { return !program.running() || paused(); }, milliseconds(1500));
    const std::optional<int> status = program.WaitForExit(milliseconds(0));
    if (!status) {
      EXPECT_TRUE(paused()) << "neither ended nor paused";
      ++running;
      continue;
    }
    running = 0;
    const std::string message = err.Text();
    // The loader gives up before the program runs: short of room for a library or for the
    // first thread's data.
    if (*status == 127 &&
        (message.find("error while loading shared libraries") != std::string::npos ||
         message.starts_with("cannot allocate TLS data structures")))
      continue;
    EXPECT_EQ(*status, 1) << message;
    // Out of memory in the program, also where the C++ runtime had no room left for the
    // exception; or ncurses's terminfo reader, which ends the process itself when one of its
    // allocations fails. A crash (a signal's status) or any other report fails here.
    EXPECT_TRUE(message == "emecalc: out of memory\n" ||
                message == "emecalc: cannot take over the terminal\n" ||
                message.ends_with(": Out of memory\n"))
        << message;
    EXPECT_EQ(program.SttyAll(), program.stty_at_start());
    ++reported;
  }
  EXPECT_GT(reported, 0) << "no limit met the program while it took the terminal over";
}

}  // namespace
}  // namespace emecalc::e2e

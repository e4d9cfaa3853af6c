/*
 * Runs a program in a child process, on a pseudo-terminal or on plain pipes, and turns what it
 * writes into state a test can query. On the terminal path, output moves only while a caller waits
 * or sends: Pump reads the master side, feeds libvterm and looks for the child's end, so the
 * screen queries show the state as of the last Pump. Bytes the emulator produces, keys and answers
 * alike, return through OnOutput and Send to the program. The redirected path is one blocking call
 * that drains the pipes, reaps the child and returns a single result. Both paths build the
 * environment alike and end the child in ExecProgram.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace emecalc::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The default test comes first because libvterm marks a default colour with a flag beside its
// ordinary value, so a default colour could otherwise pass for an indexed or RGB one.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct RGB colour: the program never sends one
}

// Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 137. An ordinary
// exit with 137 looks the same.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// The pointers borrow the strings' own buffers, so the vector must outlive the result and stay
// unchanged while it is in use. The null at the end is what execve takes as the end of the list.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> Environment(const std::optional<std::string>& term,
                                     const std::vector<std::string>& extra) {
  // The list starts from fixed entries and not from the test's own environment, so the caller's
  // LANG or HOME does not reach the program.
  std::vector<std::string> environment = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=/tmp"};
  if (term) environment.push_back("TERM=" + *term);
  // Under the sanitizers the program's reports must go where the test run collects them.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  // A setting of the test's own replaces the harness's of the same name.
  for (const std::string& setting : extra) {
    // The '=' stays in the name, so "TERM=" replaces TERM but leaves TERMINFO alone. Each setting
    // must contain one: without it npos + 1 wraps to 0, and the empty prefix matches every entry.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(setting);
  }
  return environment;
}

// The emulator that runs a program built for another machine (its command and arguments,
// separated by blanks); nothing for a program of this machine.
std::vector<std::string> LauncherArguments() {
  std::vector<std::string> arguments;
  std::string_view launcher = EMECALC_PROGRAM_LAUNCHER;
  while (!launcher.empty()) {
    // For "run -x", end is 3, "run" is stored and four characters go; then no blank is left, end
    // is 2 and the rest goes. The min calls keep a missing blank within the string. Two blanks in
    // a row give an empty argument.
    const std::size_t end = std::min(launcher.find(' '), launcher.size());
    arguments.emplace_back(launcher.substr(0, end));
    launcher.remove_prefix(std::min(end + 1, launcher.size()));
  }
  return arguments;
}

// In the child: default signal handling (SIGHUP ignored if asked), nothing blocked, then the
// program.
[[noreturn]] void ExecProgram(std::vector<std::string> environment, bool hangup_ignored = false,
                              std::string program = ProgramPath(),
                              const std::vector<std::string>& program_arguments = {}) {
  // The signal mask and ignored signals survive execve, so what the test process or RunAsJob has
  // set would otherwise carry over into the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGTSTP, SIGQUIT, SIGCONT, SIGTTOU})
    signal(s, SIG_DFL);
  // Must follow the loop above, which sets SIGHUP back to its default.
  if (hangup_ignored) signal(SIGHUP, SIG_IGN);
  // With a launcher, its first word becomes argv[0] and the program is one of its arguments;
  // without one, the program is argv[0] itself. execve searches no PATH, so that first word has to
  // be a path.
  std::vector<std::string> arguments = LauncherArguments();
  arguments.push_back(std::move(program));
  arguments.insert(arguments.end(), program_arguments.begin(), program_arguments.end());
  // Taken only once the arguments are complete, as a later insertion could move the strings the
  // pointers refer to.
  auto argv = PointersTo(arguments);
  auto envp = PointersTo(environment);
  execve(argv[0], argv.data(), envp.data());
  // Reached only when execve fails. _exit skips the exit handlers and stream buffers that fork
  // copied from the test process.
  _exit(127);
}

// In the child, as the session leader: runs the program as a shell runs a job, in a process
// group of its own in the terminal's foreground, tells its process id on report, and ends
// with its status. When the terminal hangs up, the leader (which ignores SIGHUP, as the
// kernel sends it to the leader alone) sends SIGHUP to the job after hangup_after, if given.
[[noreturn]] void RunAsJob(std::vector<std::string> environment, const PtyOptions& options,
                           int report) {
  signal(SIGHUP, SIG_IGN);
  // By default SIGTTOU stops a background process that changes the terminal's foreground group,
  // and the leader is in the background once the job has taken its place.
  signal(SIGTTOU, SIG_IGN);
  const pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    // ExecProgram closes no descriptors, so the program would inherit this end of the pipe.
    close(report);
    setpgid(0, 0);
    ExecProgram(std::move(environment), options.hangup_ignored, options.program);
  }
  // Parent and child both set the group, since either may run first: the child needs it before the
  // program starts, the parent before tcsetpgrp. The later call changes nothing, and its result is
  // ignored.
  setpgid(job, job);
  // Works through descriptor 0, as does the hang-up check below, so a job needs the terminal as
  // its standard input.
  tcsetpgrp(STDIN_FILENO, job);
  // Told only after the group is in the foreground, so when the constructor's read returns, the
  // job already owns the terminal.
  [[maybe_unused]] const ssize_t told = write(report, &job, sizeof job);
  close(report);
  std::optional<Clock::time_point> hung_up;
  bool hangup_sent = false;
  for (;;) {
    int status = 0;
    // Passes the job's status on as the leader's own: a job killed by signal 9 makes the leader
    // exit with 137, which the test then reads as 137.
    if (waitpid(job, &status, WNOHANG) == job) _exit(StatusOf(status));
    pollfd terminal{STDIN_FILENO, 0, 0};  // only its hang-up
    // The timeout of 1 ms also paces the loop. After the hang-up poll would return at once, so it
    // is skipped and the usleep below sets the pace.
    if (!hung_up && poll(&terminal, 1, 1) > 0 && (terminal.revents & POLLHUP) != 0)
      hung_up = Clock::now();
    if (hung_up && options.hangup_after && !hangup_sent &&
        Clock::now() - *hung_up >= *options.hangup_after) {
      kill(job, SIGHUP);
      hangup_sent = true;
    }
    if (hung_up) usleep(1000);
  }
}

// Gives an empty string when the process has gone or the file cannot be read.
std::string ProcFile(int pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// True while the process is blocked in poll, where it waits for its keys. Where the kernel
// does not tell the wait channel, any sleep counts.
bool WaitsInPoll(int pid) {
  const std::string where = ProcFile(pid, "wchan");
  if (!where.empty() && where != "0") return where.find("poll") != std::string::npos;
  const std::string stat = ProcFile(pid, "stat");
  // The command name stands in parentheses and may itself hold blanks or a ')', so the last ')' is
  // the one to count from. In "12 (a) b) S 1" the state letter is two characters after it.
  const std::size_t after_name = stat.rfind(')');
  return after_name != std::string::npos && stat.size() > after_name + 2 &&
         stat[after_name + 2] == 'S';
}

}  // namespace

// U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. The
// value is not checked, so surrogates are encoded as they come.
void AppendUtf8(std::string& text, std::uint32_t code_point) {
  auto put = [&text](std::uint32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

std::string ProgramPath() { return EMECALC_PROGRAM; }

std::string CrashSeamProgramPath() { return EMECALC_CRASH_SEAM_PROGRAM; }

PtyProgram::PtyProgram(const PtyOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  const termios* modes = options.modes ? &*options.modes : nullptr;
  if (openpty(&master_fd_, &slave_fd_, nullptr, modes, &size) != 0)
    throw std::runtime_error("openpty failed");
  // Read before the fork, so that nothing the program does to the terminal can show in it.
  tcgetattr(slave_fd_, &modes_at_start_);
  if (options.record_stty) stty_at_start_ = SttyAll();

  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, options.utf8 ? 1 : 0);
  // libvterm keeps this pointer, and the screen callbacks below get it too, so the object must
  // stay at its address.
  vterm_output_set_callback(vterm_, &PtyProgram::OnOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  // Static because libvterm stores the pointer and not a copy. One table serves every instance, as
  // each call brings its own object along.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &PtyProgram::OnTermProp;
    c.bell = &PtyProgram::OnBell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Comes after the callbacks are set, so that the cursor properties the reset establishes reach
  // OnTermProp.
  vterm_screen_reset(screen_, 1);

  std::vector<std::string> environment = Environment(options.term, options.extra_environment);
  int report[2] = {-1, -1};
  if (options.as_job && pipe(report) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take one with TIOCSCTTY. Holding it
    // is what makes control keys and hang-ups reach the program as signals.
    setsid();
    ioctl(slave_fd_, TIOCSCTTY, 0);
    dup2(slave_fd_, 0);
    dup2(slave_fd_, 1);
    dup2(slave_fd_, 2);
    // The redirections replace the terminal set up just above, and must be done before the loop
    // below closes the descriptors they are copied from.
    if (options.stdin_fd >= 0) dup2(options.stdin_fd, 0);
    if (options.stdout_fd >= 0) dup2(options.stdout_fd, 1);
    if (options.stderr_fd >= 0) dup2(options.stderr_fd, 2);
    if (options.stdout_read_only) {
      // The slave is opened a second time by name because a dup of slave_fd_ would share its
      // read-write access.
      const char* name = ttyname(slave_fd_);
      const int read_only = name != nullptr ? open(name, O_RDONLY) : -1;
      if (read_only < 0) _exit(126);
      dup2(read_only, 1);
      close(read_only);
    }
    // This also closes the child's copy of the master side; were it kept, CloseTerminal would not
    // hang the terminal up. The report pipe stays for RunAsJob; without a job report[1] is -1 and
    // matches nothing.
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != report[1]) close(fd);
    }
    // Done late, because open takes the lowest free number and would have landed on 0 above.
    if (options.stdin_closed) close(0);
    if (options.as_job) RunAsJob(environment, options, report[1]);
    ExecProgram(environment, options.hangup_ignored, options.program);
  }
  if (options.as_job) {
    // With this end closed, the read below sees the end of the pipe if the leader dies before it
    // reports. job_pid_ is then -1, and pid() falls back to the leader.
    close(report[1]);
    if (read(report[0], &job_pid_, sizeof job_pid_) != sizeof job_pid_) job_pid_ = -1;
    close(report[0]);
  }
  // Pump reads until nothing is left and Send writes until the terminal is full; on a blocking
  // descriptor both would hang there.
  fcntl(master_fd_, F_SETFL, fcntl(master_fd_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  // Once an exit status is recorded the process has been reaped and its number may belong to
  // another, so nothing is killed then. The job is the leader's child, which is why only pid_ is
  // waited for.
  if (running() && pid_ > 0) {
    if (job_pid_ > 0) kill(job_pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_fd_ >= 0) close(master_fd_);
  if (slave_fd_ >= 0) close(slave_fd_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

int PtyProgram::OnTermProp(VTermProp property, VTermValue* value, void* self) {
  auto& program = *static_cast<PtyProgram*>(self);
  switch (property) {
    case VTERM_PROP_CURSORVISIBLE:
      program.cursor_visible_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      program.cursor_shape_ = value->number;
      break;
    case VTERM_PROP_CURSORBLINK:
      program.cursor_blinking_ = value->boolean != 0;
      break;
    case VTERM_PROP_ALTSCREEN:
      // Only ever set: leaving the alternate screen does not clear it, so it tells whether the
      // program was ever there.
      if (value->boolean) program.used_alternate_screen_ = true;
      break;
    default:
      break;
  }
  return 1;
}

int PtyProgram::OnBell(void* self) {
  ++static_cast<PtyProgram*>(self)->bells_;
  return 1;
}

// libvterm calls this from within the keyboard functions for keys, and from within
// vterm_input_write for answers to the program's queries. Send can therefore be entered from
// inside Pump.
void PtyProgram::OnOutput(const char* bytes, std::size_t length, void* self) {
  auto& program = *static_cast<PtyProgram*>(self);
  if (program.capture_reply_) {
    program.emulator_reply_.append(bytes, length);
  } else {
    program.Send(std::string_view(bytes, length));
  }
}

void PtyProgram::Send(std::string_view bytes) {
  // A terminal whose reader has gone stays full: give up on it after the usual patience.
  const auto deadline = Clock::now() + kPatience;
  while (!bytes.empty() && master_fd_ >= 0) {
    ssize_t written = write(master_fd_, bytes.data(), bytes.size());
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
      // Giving up is silent: the rest of the bytes is dropped and the caller is not told.
      if (Clock::now() > deadline) return;
      Pump(std::chrono::milliseconds(1));  // let the program read, so the terminal drains
      continue;
    }
    if (written <= 0) return;
    // A write may take only part of the bytes; the loop goes on with the remainder.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtyProgram::Type(std::string_view bytes) { Send(bytes); }

// The bytes sent depend on the modes libvterm has seen so far, so wait for the program's output
// first if it switches the cursor keys' mode.
void PtyProgram::Press(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vterm_, key, modifiers);
}

void PtyProgram::PressCharacter(char32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, character, modifiers);
}

// The wait bounds only the time until the first output; whatever is there is then read without
// further waiting. Each call also checks whether the program has ended, which is how running()
// turns false.
void PtyProgram::Pump(std::chrono::milliseconds wait) {
  if (master_fd_ >= 0) {
    pollfd fd{master_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) > 0) {
      char buffer[4096];
      for (;;) {
        ssize_t got = read(master_fd_, buffer, sizeof buffer);
        // An empty terminal gives EAGAIN here, also after the program's end, since this process
        // still holds the slave side open.
        if (got <= 0) break;
        output_bytes_ += static_cast<std::size_t>(got);
        output_.append(buffer, static_cast<std::size_t>(got));
        vterm_input_write(vterm_, buffer, static_cast<std::size_t>(got));
      }
      vterm_screen_flush_damage(screen_);
    }
  } else if (wait.count() > 0) {
    // With the terminal closed there is nothing to poll, and the sleep keeps the waiting loops
    // from spinning.
    std::this_thread::sleep_for(wait);
  }
  ReapIfEnded();
}

void PtyProgram::ReapIfEnded() {
  // A process can be reaped only once, so the recorded status is final. A stopped program is not
  // reported by this waitpid and still counts as running.
  if (!running()) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) exit_status_ = StatusOf(status);
}

// The condition is tested at least once, even with no patience, and may be called many times, so
// it should have no effects of its own.
bool PtyProgram::WaitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    Pump(std::chrono::milliseconds(0));
    if (condition()) return true;
    // After the program's end the condition gets one last look, as the output that fulfils it may
    // not have been read yet.
    if (!running()) {
      Pump(std::chrono::milliseconds(20));  // whatever the program wrote last
      return condition();
    }
    if (Clock::now() >= deadline) return false;
    Pump(std::chrono::milliseconds(10));
  }
}

bool PtyProgram::WaitForText(int row, int column, std::string_view text,
                             std::chrono::milliseconds patience) {
  return WaitFor(
      [&] {
        // The length is in cells but the text's size is in bytes, so enough cells are read: each
        // gives at least one byte. The surplus is harmless, as only the start is compared. A row
        // below the screen's end keeps waiting, as a resize may bring it.
        return row <= rows() &&
               Text(row, column, static_cast<int>(text.size())).rfind(text, 0) == 0;
      },
      patience);
}

bool PtyProgram::WaitUntilWaitingForKey(std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  int quiet_looks = 0;
  while (running() && Clock::now() < deadline) {
    const std::size_t before = output_bytes_;
    Pump(std::chrono::milliseconds(20));
    if (output_bytes_ == before && WaitsInPoll(pid())) {
      // Three looks of about 20 ms in a row must find the process asleep in poll with no new
      // output. A single one could fall between two writes; any output or other state starts the
      // count again.
      if (++quiet_looks >= 3) return true;
    } else {
      quiet_looks = 0;
    }
  }
  return false;
}

// On a hang the program is left running, and the destructor kills it later.
std::optional<int> PtyProgram::WaitForExit(std::chrono::milliseconds patience) {
  WaitFor([this] { return !running(); }, patience);
  Pump(std::chrono::milliseconds(0));
  return exit_status_;
}

std::optional<int> PtyProgram::PressUntilExit(VTermKey key, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (running() && Clock::now() < deadline) {
    // Worked out anew in each round, so that all rounds together keep to the one deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (WaitUntilWaitingForKey(left)) Press(key);
    // Gives the key 300 ms to take effect before the next one is pressed.
    WaitFor([this] { return !running(); }, std::chrono::milliseconds(300));
  }
  return WaitForExit(std::chrono::milliseconds(100));
}

// The emulator changes size first, so that what the program draws in answer to SIGWINCH lands on a
// screen of the new size.
void PtyProgram::Resize(int new_rows, int new_columns) {
  vterm_set_size(vterm_, new_rows, new_columns);
  vterm_screen_flush_damage(screen_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(new_rows);
  size.ws_col = static_cast<unsigned short>(new_columns);
  ioctl(master_fd_, TIOCSWINSZ, &size);
}

void PtyProgram::Signal(int signal_number) {
  if (running()) kill(pid(), signal_number);
}

// Written to the slave side, the bytes come out at the master like the program's own. They reach
// the emulator and also count in output() and output_bytes().
void PtyProgram::WriteOnTerminal(std::string_view bytes) {
  if (slave_fd_ < 0 || write(slave_fd_, bytes.data(), bytes.size()) < 0) return;
  Pump(std::chrono::milliseconds(20));
}

void PtyProgram::SetModes(const termios& modes) {
  if (slave_fd_ >= 0) tcsetattr(slave_fd_, TCSANOW, &modes);
}

bool PtyProgram::stopped() const {
  const std::string stat = ProcFile(pid(), "stat");
  const std::size_t after_name = stat.rfind(')');
  return after_name != std::string::npos && stat.size() > after_name + 2 &&
         stat[after_name + 2] == 'T';
}

// The -1 marks tell Send, SetModes and WriteOnTerminal to do nothing, Pump just to sleep, and the
// destructor not to close again. The emulator's last screen can still be read.
void PtyProgram::CloseTerminal() {
  if (master_fd_ >= 0) close(master_fd_);
  if (slave_fd_ >= 0) close(slave_fd_);
  master_fd_ = -1;
  slave_fd_ = -1;
}

int PtyProgram::rows() const {
  int r = 0, c = 0;
  vterm_get_size(vterm_, &r, &c);
  return r;
}

int PtyProgram::columns() const {
  int r = 0, c = 0;
  vterm_get_size(vterm_, &r, &c);
  return c;
}

ScreenCell PtyProgram::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  // libvterm counts from 0: row 1, column 1 here is its position 0, 0.
  VTermPos position{row - 1, column - 1};
  vterm_screen_get_cell(screen_, position, &cell);
  ScreenCell result;
  // A cell holds a base character and any combining ones after it, ended by a 0 unless the array
  // is full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    AppendUtf8(result.text, cell.chars[i]);
  // An empty cell reads as a blank, so that text further along a row keeps its distance.
  if (result.text.empty()) result.text = " ";
  result.foreground = ColourIndex(cell.fg, true);
  result.background = ColourIndex(cell.bg, false);
  result.bold = cell.attrs.bold != 0;
  result.blink = cell.attrs.blink != 0;
  result.reverse = cell.attrs.reverse != 0;
  return result;
}

std::string PtyProgram::Text(int row, int column, int length) const {
  std::string text;
  // Column 5 with length 3 ends at 7 and reads cells 5, 6 and 7. The length counts cells, not
  // bytes, and is cut at the right edge.
  const int last = length < 0 ? columns() : std::min(columns(), column - 1 + length);
  for (int c = column; c <= last; ++c) text += CellAt(row, c).text;
  return text;
}

std::string PtyProgram::RowText(int row) const {
  std::string text = Text(row);
  // For a row of blanks only, find_last_not_of gives npos, npos + 1 is 0, and the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

CursorState PtyProgram::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return CursorState{position.row + 1, position.col + 1, cursor_visible_, cursor_shape_,
                     cursor_blinking_};
}

std::string PtyProgram::SttyAll() const {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // stty reports on the terminal that is its standard input.
    dup2(slave_fd_, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    execl("/bin/stty", "stty", "-a", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The read loop ends only when every write end is closed, this one included. Reading comes
  // before waitpid, so that stty cannot block on a full pipe.
  close(out[1]);
  std::string text;
  char buffer[1024];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

termios PtyProgram::modes_now() const {
  termios modes{};
  tcgetattr(slave_fd_, &modes);
  return modes;
}

// Has the emulator encode an Up key and keeps the bytes from the program: application mode gives
// Esc O A, normal mode Esc [ A. The capture flag must be off again afterwards, or later keys would
// not be sent.
bool PtyProgram::cursor_keys_in_application_mode() {
  emulator_reply_.clear();
  capture_reply_ = true;
  vterm_keyboard_key(vterm_, VTERM_KEY_UP, VTERM_MOD_NONE);
  capture_reply_ = false;
  return emulator_reply_ == "\x1bOA";
}

// Looks at both colours and at bold, blink and reverse, the same set that CellAt reports; other
// attributes are not examined.
bool PtyProgram::pen_is_default() const {
  VTermState* state = vterm_obtain_state(vterm_);
  VTermValue value{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_BG(&value.color)) return false;
  for (VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(state, attribute, &value);
    if (value.boolean) return false;
  }
  return true;
}

int TemporaryFileWith(std::string_view bytes) {
  char name[] = "/tmp/emecalc-e2e-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  // The open descriptor keeps the nameless file alive, and it vanishes when the last copy is
  // closed. The caller owns the descriptor.
  unlink(name);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    ssize_t written = write(fd, rest.data(), rest.size());
    if (written <= 0) throw std::runtime_error("write failed");
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

RedirectedRun RunRedirected(std::string_view input, const std::optional<std::string>& term,
                            std::chrono::milliseconds patience) {
  RedirectedSetup setup;
  // The input is set even when it is empty, so the program then reads an empty file instead of
  // finding standard input closed.
  setup.input = std::string(input);
  setup.term = term;
  setup.patience = patience;
  return RunRedirected(setup);
}

AddressLimitScript::AddressLimitScript() {
  // mkstemp fills in the X's within path_ itself, so path() names the real file from here on.
  const int fd = mkstemp(path_.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  // The limit is set in the shell and inherited through both execs, and since each exec replaces
  // the process, the status the caller sees is the program's.
  const std::string text =
      "#!/bin/sh\nulimit -v \"$EMECALC_TEST_LIMIT\"\n"
      "exec setarch \"$(uname -m)\" -R \"$EMECALC_TEST_PROGRAM\" \"$@\"\n";
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  fchmod(fd, 0700);
  // Must be closed before the script is run, as Linux refuses to execute a file that is open for
  // writing.
  close(fd);
  if (!written) throw std::runtime_error("the script could not be written");
}

AddressLimitScript::~AddressLimitScript() { unlink(path_.c_str()); }

std::vector<std::string> AddressLimitScript::Environment(int kilobytes) {
  return {"EMECALC_TEST_LIMIT=" + std::to_string(kilobytes),
          "EMECALC_TEST_PROGRAM=" + ProgramPath()};
}

RedirectedRun RunWithArguments(const std::vector<std::string>& arguments, std::string_view input,
                               const std::optional<std::string>& term,
                               std::chrono::milliseconds patience) {
  RedirectedSetup setup;
  setup.arguments = arguments;
  setup.input = std::string(input);
  setup.term = term;
  setup.patience = patience;
  return RunRedirected(setup);
}

RedirectedRun RunRedirected(const RedirectedSetup& setup) {
  const int input_fd = setup.input ? TemporaryFileWith(*setup.input) : -1;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2];
  const bool output_piped = setup.output == OutputTo::Pipe || setup.output == OutputTo::EarlyLeaver;
  if ((output_piped && pipe(out_pipe) != 0) || pipe(err_pipe) != 0)
    throw std::runtime_error("pipe failed");
  // A reader that takes nothing has gone before the program starts.
  const bool reader_gone = setup.output == OutputTo::EarlyLeaver && setup.reader_takes == 0;
  if (reader_gone) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  std::vector<std::string> environment = Environment(setup.term, setup.extra_environment);
  const auto started = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();  // no controlling terminal: nothing can reach the test's own terminal
    dup2(err_pipe[1], 2);
    if (setup.output == OutputTo::DevFull) {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, 1);
    } else if (output_piped) {
      dup2(out_pipe[1], 1);
    }
    if (input_fd >= 0) dup2(input_fd, 0);
    // The closing of 0, 1 and 2 comes after every open and dup2, so that no freed low number is
    // taken by another file.
    for (int fd = 3; fd < 256; ++fd) close(fd);
    if (!setup.input) close(0);
    if (setup.output == OutputTo::Closed) close(1);
    if (setup.stderr_closed) close(2);
    ExecProgram(environment, false, setup.program.empty() ? ProgramPath() : setup.program,
                setup.arguments);
  }
  // As long as this process held the write ends, the pipes would not report their end after the
  // program's exit.
  if (output_piped) close(out_pipe[1]);
  close(err_pipe[1]);

  RedirectedRun run;
  const auto deadline = Clock::now() + setup.patience;
  if (setup.stderr_closed) {
    close(err_pipe[0]);
    err_pipe[0] = -1;
  }
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  // Counts the pipes still to be drained: two for a plain run, one with /dev/full, none when
  // standard output and standard error are both closed, in which case the loop is skipped. A
  // closed pipe has fd -1, which poll passes over.
  int open_pipes = (output_piped && !reader_gone ? 1 : 0) + (setup.stderr_closed ? 0 : 1);
  while (open_pipes > 0 && Clock::now() < deadline) {
    // The timeout of 50 ms lets a silent program still run into the deadline.
    if (poll(fds, 2, 50) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      // An early leaver asks for no more than it has left to take. With reader_takes at 1, the
      // first read gets one byte and the pipe is closed, so the subtraction cannot fall below
      // zero.
      const std::size_t room = i == 0 && setup.output == OutputTo::EarlyLeaver
                                   ? setup.reader_takes - run.out.size()
                                   : sizeof buffer;
      ssize_t got = read(fds[i].fd, buffer, std::min(room, sizeof buffer));
      if (got > 0) (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
      const bool reader_leaves =
          i == 0 && setup.output == OutputTo::EarlyLeaver && run.out.size() >= setup.reader_takes;
      if (got <= 0 || reader_leaves) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  // The program may close its outputs well before it ends, so its end is waited for separately. If
  // the deadline has already passed, this loop is skipped and the run counts as hung.
  while (Clock::now() < deadline) {
    rusage usage{};
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      run.status = StatusOf(status);
      run.peak_kilobytes = usage.ru_maxrss;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  if (!run.status) {
    kill(pid, SIGKILL);
    // Reaps the killed process, but run.status stays empty to mark the hang.
    waitpid(pid, &status, 0);
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  if (input_fd >= 0) {
    // The child's descriptor 0 shares this file offset, so it shows how far the program has read,
    // including what it only read ahead into a buffer.
    run.input_read = static_cast<long>(lseek(input_fd, 0, SEEK_CUR));
    close(input_fd);
  }
  return run;
}

}  // namespace emecalc::e2e

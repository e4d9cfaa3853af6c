#pragma once

// Runs the built program the way a user does: on a pseudo-terminal whose output goes into a
// real terminal emulator (libvterm), so that tests read back the emulator's screen cells, its
// cursor, its bell and the program's exit status. Also runs the program with redirected input
// and output, without a terminal.

#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emecalc::e2e {

// The emulator's code of function key n.
inline VTermKey FunctionKey(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& text, std::uint32_t code_point);

// The path of the program under test.
std::string ProgramPath();

// The path of the program's test build with the crash seam (EMECALC_TEST_CRASH=<how>:<key>).
std::string CrashSeamProgramPath();

// Whether the tests are built under AddressSanitizer (GCC says so with __SANITIZE_ADDRESS__,
// clang through __has_feature): its shadow memory is reserved up front, so that the address
// space of a program built with it cannot be limited.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

// A shell script, removed at the end, that runs the program with its arguments in an address
// space of EMECALC_TEST_LIMIT kilobytes (ulimit -v), laid out alike at every start (setarch
// -R); EMECALC_TEST_PROGRAM names the program.
class AddressLimitScript {
 public:
  AddressLimitScript();
  ~AddressLimitScript();
  AddressLimitScript(const AddressLimitScript&) = delete;
  AddressLimitScript& operator=(const AddressLimitScript&) = delete;
  const std::string& path() const { return path_; }
  // The environment entries that set the limit and name the program under test.
  static std::vector<std::string> Environment(int kilobytes);

 private:
  std::string path_ = "/tmp/emecalc-limit-XXXXXX";
};

// How long a test waits for the program before it gives up. Generous on purpose: it only
// bounds a hang, it measures nothing.
inline constexpr std::chrono::milliseconds kPatience{10000};

// One cell of the emulator's screen. Colours are palette indexes 0-255, or -1 for the
// terminal's default colour.
struct ScreenCell {
  std::string text;  // UTF-8, empty for a cell never written
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// The emulator's cursor; rows and columns from 1.
struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = true;
  int shape = VTERM_PROP_CURSORSHAPE_BLOCK;  // VTERM_PROP_CURSORSHAPE_*
  bool blinking = true;
};

struct PtyOptions {
  std::string program = ProgramPath();
  int rows = 25;
  int columns = 80;
  std::optional<std::string> term = "xterm-256color";  // nothing: TERM unset
  std::vector<std::string> extra_environment;          // NAME=value, replacing the harness's
  int stdin_fd = -1;          // when set, the program's standard input instead of the terminal
  int stdout_fd = -1;         // likewise for standard output
  int stderr_fd = -1;         // likewise for standard error
  bool stdin_closed = false;  // the program starts with standard input closed
  bool record_stty = false;   // keeps what `stty -a` printed before the program started
  // Standard output the terminal, opened for reading only: every write to it fails.
  bool stdout_read_only = false;
  // Started with SIGHUP ignored, as under nohup.
  bool hangup_ignored = false;
  // Run as a shell runs a job: a session leader of the harness's own (which ignores SIGHUP)
  // starts the program in a process group of its own, in the terminal's foreground. The
  // program is then not the session leader, and the kernel sends it no SIGHUP when the
  // terminal goes away; the leader sends it hangup_after that (nothing: never).
  bool as_job = false;
  std::optional<std::chrono::milliseconds> hangup_after;
  // The emulator reads UTF-8; off, it reads single bytes, as a Latin-1 terminal.
  bool utf8 = true;
  // The terminal's modes when the program starts; nothing: the pseudo-terminal's defaults.
  std::optional<termios> modes;
};

// The program running on a pseudo-terminal, its output fed into libvterm as it comes.
class PtyProgram {
 public:
  explicit PtyProgram(const PtyOptions& options = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Bytes typed at the terminal, as they are.
  void Type(std::string_view bytes);
  // A key as the emulator sends it for its current modes (arrows, Home, F1, Ctrl-Left ...).
  void Press(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  // A character key as the emulator sends it, with modifiers (Alt gives the Esc prefix).
  void PressCharacter(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);

  // Reads the program's output until the condition holds (true) or patience runs out.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds patience = kPatience);
  // Waits until the row shows the text (UTF-8) from the column.
  bool WaitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds patience = kPatience);
  // Waits until the program is blocked waiting for a key, with all its output read.
  bool WaitUntilWaitingForKey(std::chrono::milliseconds patience = kPatience);
  // Waits for the program to end; its exit status, 128 + n for a signal n, nothing on a hang.
  std::optional<int> WaitForExit(std::chrono::milliseconds patience = kPatience);
  // Presses the key each time the program waits, until it ends: for the pause after a
  // report, which drops keys typed while it sleeps.
  std::optional<int> PressUntilExit(VTermKey key, std::chrono::milliseconds patience = kPatience);

  // Changes the terminal's size, as a window manager would (the program gets SIGWINCH).
  void Resize(int rows, int columns);
  void Signal(int signal_number);
  // Closes the terminal under the program (the master side goes away).
  void CloseTerminal();
  // What another program does with the terminal meanwhile, as a shell does while the
  // program is stopped: writes on it, and sets its modes.
  void WriteOnTerminal(std::string_view bytes);
  void SetModes(const termios& modes);

  bool running() const { return !exit_status_.has_value(); }
  // The program's process (not the session leader of a job).
  int pid() const { return job_pid_ > 0 ? job_pid_ : pid_; }
  // True while the program is stopped (SIGTSTP, SIGSTOP).
  bool stopped() const;

  // The screen as the emulator shows it; rows and columns from 1.
  int rows() const;
  int columns() const;
  ScreenCell CellAt(int row, int column) const;
  // The row's text (UTF-8) from the column for a length (-1: to the end), blanks kept.
  std::string Text(int row, int column = 1, int length = -1) const;
  // The row's text without trailing blanks.
  std::string RowText(int row) const;
  CursorState Cursor() const;
  int bells() const { return bells_; }
  bool used_alternate_screen() const { return used_alternate_screen_; }
  std::size_t output_bytes() const { return output_bytes_; }
  const std::string& output() const { return output_; }

  // What `stty -a` prints for the terminal, now, and before the program started (when the
  // options asked for it).
  std::string SttyAll() const;
  const std::string& stty_at_start() const { return stty_at_start_; }

  // The terminal's modes (termios) as the program found them, and as they are now.
  const termios& modes_at_start() const { return modes_at_start_; }
  termios modes_now() const;
  // True when the emulator's cursor keys send application sequences (the keypad mode of
  // full-screen programs), false in the normal mode a shell expects.
  bool cursor_keys_in_application_mode();
  // True when the emulator's pen is at the default colours and no attribute.
  bool pen_is_default() const;

 private:
  static int OnTermProp(VTermProp property, VTermValue* value, void* self);
  static int OnBell(void* self);
  static void OnOutput(const char* bytes, std::size_t length, void* self);
  void Pump(std::chrono::milliseconds wait);
  void ReapIfEnded();
  void Send(std::string_view bytes);

  int master_fd_ = -1;
  int slave_fd_ = -1;  // kept open, so that the terminal's modes outlive the program
  int pid_ = -1;
  int job_pid_ = -1;  // the program under a session leader of its own
  std::optional<int> exit_status_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  termios modes_at_start_{};
  std::string stty_at_start_;
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursor_blinking_ = true;
  int bells_ = 0;
  bool used_alternate_screen_ = false;
  std::size_t output_bytes_ = 0;
  std::string output_;
  std::string emulator_reply_;  // what the emulator sends back (keys, answers)
  bool capture_reply_ = false;
};

// The result of a run with redirected standard input and output.
struct RedirectedRun {
  std::optional<int> status;  // nothing when the program hung
  std::string out;
  std::string err;
  long peak_kilobytes = 0;           // the program's peak resident memory (ru_maxrss)
  std::chrono::milliseconds took{};  // from the start to the end of the program
  long input_read = -1;              // how far the program read its input file
};

// Where a redirected run's standard output goes.
enum class OutputTo {
  Pipe,         // a pipe the test reads to its end
  Closed,       // nowhere: the program starts with standard output closed
  DevFull,      // /dev/full, where every write fails for want of space
  EarlyLeaver,  // a pipe whose reader closes it after the first bytes
};

struct RedirectedSetup {
  std::string program;  // empty: ProgramPath()
  std::vector<std::string> extra_environment;
  std::vector<std::string> arguments;  // after the program's name
  std::optional<std::string> input;    // the bytes of the input file; nothing: stdin closed
  OutputTo output = OutputTo::Pipe;
  std::size_t reader_takes = 1;  // EarlyLeaver: the bytes the reader takes before it goes
  bool stderr_closed = false;    // the program starts with standard error closed
  std::optional<std::string> term;
  std::chrono::milliseconds patience = kPatience;
};

// Runs the program without a terminal, as set up; standard error is collected.
RedirectedRun RunRedirected(const RedirectedSetup& setup);

// Runs the program with standard input read from a file holding the given bytes and standard
// output and error collected; no terminal. TERM is unset unless given.
RedirectedRun RunRedirected(std::string_view input,
                            const std::optional<std::string>& term = std::nullopt,
                            std::chrono::milliseconds patience = kPatience);

// The same with arguments after the program's name.
RedirectedRun RunWithArguments(const std::vector<std::string>& arguments,
                               std::string_view input = {},
                               const std::optional<std::string>& term = std::nullopt,
                               std::chrono::milliseconds patience = kPatience);

// Writes bytes to a new temporary file and returns its descriptor, positioned at the start.
int TemporaryFileWith(std::string_view bytes);

}  // namespace emecalc::e2e

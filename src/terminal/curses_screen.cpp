#include "terminal/curses_screen.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "terminal/crash_rescue.h"
#include "terminal/output_capture.h"
#include "terminal/raw_write.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"
#include "terminal/write_failure.h"

namespace emecalc {
namespace {

constexpr int kEscapeDelayMs = 25;   // how long a lone Esc waits for the rest of a sequence
constexpr int kLooksForHangUp = 10;  // every 10 ms, after a write failed with EIO

// PC colour numbers 0 to 7 as the terminal numbers them (PC 1 is blue, 4 is red).
constexpr short kTerminalColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                      COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The errors of a write that failed, as ncurses leaves them in errno: it drops them itself.
bool IsWriteError(int error) {
  return error == EIO || error == ENOSPC || error == EPIPE || error == ENXIO || error == EFBIG ||
         error == EDQUOT || error == EBADF;
}

}  // namespace

CursesScreen::CursesScreen(FILE* out, bool owns_out, bool draws, bool keys_from_terminal, FILE* in)
    : out_(out), owns_out_(owns_out), draws_(draws) {
  out_fd_ = fileno(out);
  if (termios modes{}; tcgetattr(out_fd_, &modes) == 0) found_modes_ = modes;
  screen_ = newterm(nullptr, out, in);
  if (screen_ == nullptr) return;
  // ncurses has queued its start-up strings, among them the switch to the alternate
  // screen: take them back, and keep the switch (and the switch back) from ever being sent.
  std::optional<std::string> queued = TakeQueuedOutput();
  if (!queued) {
    reset_shell_mode();
    delscreen(screen_);
    screen_ = nullptr;
    return;
  }
  std::string start = std::move(*queued);
  const std::string alternate_screen = Capability("smcup");
  BlankCapability("smcup");
  BlankCapability("rmcup");
  if (draws_) {
    if (auto at = start.find(alternate_screen);
        !alternate_screen.empty() && at != std::string::npos)
      start.erase(at, alternate_screen.size());
    Send(start);
  }
  // Raw keys: Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-\, Ctrl-V and Ctrl-O reach the line
  // editor. When the keys come from elsewhere, the terminal keeps its signal keys, so that
  // Ctrl-C still breaks in (as a SIGINT).
  if (keys_from_terminal) {
    raw();
  } else {
    cbreak();
  }
  noecho();
  nonl();
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  input_ = newpad(1, 1);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  if (keys_from_terminal) LearnKeys();
  if (draws_) {
    leaveok(stdscr, TRUE);
    SetUpColours();
    cursor_style_ = Capability("Ss");
    cursor_style_reset_ = Capability("Se");
    cursor_address_ = Capability("cup");
  }
  PrepareRescue();
}

CursesScreen::~CursesScreen() { HandBack(LINES - 1, 0); }

// Gives pair 0 the colours of the pair, so that a clearing of the terminal uses them and
// text in them needs no colour changes before and after it.
void CursesScreen::UseAsBlank(int pair) {
  if (colour_mode_ == ColourMode::None || pair == blank_pair_) return;
  short foreground = COLOR_BLACK;  // pair 0 itself stands for black on black
  short background = COLOR_BLACK;
  if (pair != 0 && pair_content(static_cast<short>(pair), &foreground, &background) == ERR) return;
  assume_default_colors(foreground, background);
  blank_pair_ = pair;
}

// Pair 0 back to the terminal's own colours.
void CursesScreen::UseDefaultBlank() {
  if (blank_pair_ == -1) return;
  use_default_colors();
  blank_pair_ = -1;
}

// Sets the cursor's look with the terminal's cursor-style capability.
void CursesScreen::SendCursorStyle(int style) {
  Send(Expanded(tiparm(cursor_style_.c_str(), style)));
  cursor_style_changed_ = true;
}

void CursesScreen::Bell() { beep(); }

void CursesScreen::Update() {
  // ncurses gives up on a write that fails and says nothing but what it leaves in errno.
  errno = 0;
  doupdate();
  if (const int error = errno; IsWriteError(error)) FailedToWrite(error);
}

void CursesScreen::PrepareRescue() {
  if (!found_modes_) return;
  std::string bytes;
  if (draws_) {
    if (const std::string region = Capability("csr"); !region.empty())
      bytes += Expanded(tiparm(region.c_str(), 0, LINES - 1));
    if (!cursor_address_.empty()) bytes += Expanded(tiparm(cursor_address_.c_str(), LINES - 1, 0));
    bytes += Expanded(Capability("sgr0").c_str());
    bytes += Expanded(Capability("op").c_str());
    bytes += Expanded(Capability("cnorm").c_str());
    bytes += Expanded(cursor_style_reset_.c_str());
  }
  bytes += Expanded(Capability("rmkx").c_str());
  ArmRescue(out_fd_, *found_modes_, bytes);
}

// One reading from the keyboard without waiting; a started key sequence may wait the
// escape delay for its rest. Nothing when no key is there.
std::optional<Reading> CursesScreen::Read() {
  wint_t value = 0;
  switch (wget_wch(input_, &value)) {
    case OK:
      return Reading{false, static_cast<char32_t>(value), std::chrono::steady_clock::now()};
    case KEY_CODE_YES:
      return Reading{true, static_cast<char32_t>(value), std::chrono::steady_clock::now()};
    default:
      return std::nullopt;
  }
}

// Hands the terminal back: its modes, the keypad, a visible cursor in its own style at the
// given place (0-based), default colours. What was drawn stays.
void CursesScreen::HandBack(int row, int column) {
  if (screen_ == nullptr || handing_back_) return;
  handing_back_ = true;
  if (draws_) {
    std::string tail;
    if (blank_pair_ != -1) {
      // Pair 0 back to the terminal's own colours before endwin, which would otherwise
      // paint the last row in them; the terminal is still in the blank's colours.
      UseDefaultBlank();
      tail = Expanded(Capability("op").c_str());
    }
    endwin();
    DisarmRescue();
    if (!cursor_address_.empty()) tail += Expanded(tiparm(cursor_address_.c_str(), row, column));
    if (cursor_style_changed_ && !cursor_style_reset_.empty())
      tail += Expanded(cursor_style_reset_.c_str());
    Send(tail);
  } else {
    reset_shell_mode();
    DisarmRescue();
  }
  delscreen(screen_);
  screen_ = nullptr;
  if (owns_out_) std::fclose(out_);
  ReleaseSignals();
}

void CursesScreen::Send(std::string_view bytes) {
  if (!WriteAll(out_fd_, bytes)) FailedToWrite(errno);
}

void CursesScreen::FailedToWrite(int error) {
  // A terminal that has hung up fails every write with EIO, and the kernel sends its hang-up
  // signal just after it begins to: give the signal a moment, and let the end on it stand.
  for (int look = 0; error == EIO && look < kLooksForHangUp && !TerminationArrived(); ++look)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (TerminationArrived()) return;
  HandBack(LINES - 1, 0);  // at most once: a failure while handing back comes straight here
  EndOnWriteFailure(FailedOutput::Terminal, error);
}

// Collects what ncurses has queued for the terminal and not yet sent.
std::optional<std::string> CursesScreen::TakeQueuedOutput() {
  return CaptureOutput(out_fd_, [] { delay_output(0); });  // sends the queue, adding nothing
}

// The terminal's key sequences, from its description, with their PC keys.
void CursesScreen::LearnKeys() {
  for (const NamedTerminalKey& named : TerminalKeyNames()) {
    const std::string sequence = Capability(named.capability.c_str());
    if (sequence.empty()) continue;
    const int code = key_defined(sequence.c_str());
    if (code > 0) keys_.emplace(code, named.key);
  }
}

void CursesScreen::SetUpColours() {
  colour_mode_ = ColourMode::None;
  if (!has_colors() || start_color() == ERR) return;
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
    colour_mode_ = ColourMode::Sixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
    colour_mode_ = ColourMode::Eight;
  } else {
    return;
  }
  const int foregrounds = colour_mode_ == ColourMode::Sixteen ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const int pair = background * foregrounds + foreground;
      if (pair == 0) continue;  // pair 0 is the terminal's own; black on black is not needed
      const int bright = foreground >= 8 ? 8 : 0;
      init_pair(static_cast<short>(pair),
                static_cast<short>(kTerminalColour[foreground % 8] + bright),
                kTerminalColour[background]);
    }
  }
}

}  // namespace emecalc

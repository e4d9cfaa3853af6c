#include "terminal/curses_screen.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <thread>
#include <utility>

#include "system/checked_write.h"
#include "system/crash_rescue.h"
#include "system/signals.h"
#include "system/write_failure.h"
#include "terminal/cell_glyphs.h"
#include "terminal/no_color.h"
#include "terminal/output_capture.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

// How long a lone Esc waits for the rest of a sequence, unless ESCDELAY says otherwise.
constexpr int kEscapeDelayMs = 25;
constexpr int kLooksForHangUp = 10;  // every 10 ms, after a write failed with EIO

}  // namespace

CursesScreen::CursesScreen(const std::string& type, FILE* out, bool owns_out, bool draws,
                           bool keys_from_terminal, std::optional<std::string> note_at_end,
                           FILE* in)
    : out_(out), owns_out_(owns_out), draws_(draws), note_at_end_(std::move(note_at_end)) {
  out_fd_ = fileno(out);
  utf8_ = IsUtf8CharacterSet(nl_langinfo(CODESET));
  if (termios modes{}; tcgetattr(out_fd_, &modes) == 0) found_modes_ = modes;
  screen_ = newterm(type.c_str(), out, in);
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
  if (const char* delay = std::getenv("ESCDELAY"); delay == nullptr || *delay == '\0')
    set_escdelay(kEscapeDelayMs);
  input_ = newpad(1, 1);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  if (keys_from_terminal) LearnKeys();
  if (draws_) {
    ChooseColourMode();
    cursor_style_ = Capability("Ss");
    cursor_style_reset_ = Capability("Se");
    cursor_address_ = Capability("cup");
  }
  PrepareRescue();
}

CursesScreen::~CursesScreen() { HandBack(LINES - 1, 0); }

std::string CursesScreen::CursorStyle(int style) {
  cursor_style_changed_ = true;
  return Expanded(tiparm(cursor_style_.c_str(), style));
}

void CursesScreen::Bell() { beep(); }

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
  if (!utf8_) {
    // A single-byte character set: ncurses's wide reading would hold a byte that is no
    // character of the set (any byte above 127 in ASCII) for ever, and every key after it.
    const int byte = wgetch(input_);
    if (byte == ERR) return std::nullopt;
    const auto now = std::chrono::steady_clock::now();
    if (byte >= KEY_MIN) return Reading{true, static_cast<char32_t>(byte), now};
    const wint_t character = btowc(byte);
    return Reading{false, character == WEOF ? kNoCharacter : static_cast<char32_t>(character), now};
  }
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
    // The terminal's own colours before endwin, which moves the cursor to the last row; a
    // failure is taken up once the terminal's modes are back.
    const bool pen_reset = WriteAll(out_fd_, Expanded(Capability("sgr0").c_str()));
    const int reset_error = errno;
    endwin();
    DisarmRescue();
    if (!pen_reset) FailedToWrite(reset_error);
    std::string tail;
    if (!cursor_address_.empty()) tail += Expanded(tiparm(cursor_address_.c_str(), row, column));
    tail += Expanded(Capability("cnorm").c_str());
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
  if (note_at_end_) std::fprintf(stderr, "%s\n", note_at_end_->c_str());
  note_at_end_.reset();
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

void CursesScreen::ChooseColourMode() {
  const int colours = tigetnum("colors");
  const bool sets_colours = !Capability("setaf").empty() && !Capability("setab").empty();
  if (MonochromeRequested() || !sets_colours || colours < 8) {
    colour_mode_ = ColourMode::None;
  } else if (colours >= 16) {
    colour_mode_ = ColourMode::Sixteen;
  } else {
    colour_mode_ = ColourMode::Eight;
  }
}

}  // namespace emecalc

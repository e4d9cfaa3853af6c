#include "terminal/curses_screen.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "terminal/cell_glyphs.h"
#include "terminal/raw_write.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

// How long a lone Esc waits for the rest of a sequence, unless ESCDELAY says otherwise.
constexpr int kEscapeDelayMs = 25;

}  // namespace

CursesScreen::CursesScreen(const std::string& type, FILE* out, bool owns_out, bool draws,
                           bool keys_from_terminal, std::optional<std::string> note_at_end)
    : out_(out), owns_out_(owns_out), draws_(draws), note_at_end_(std::move(note_at_end)) {
  out_fd_ = fileno(out);
  utf8_ = IsUtf8CharacterSet(nl_langinfo(CODESET));
  screen_ = newterm(type.c_str(), out, stdin);
  if (screen_ == nullptr) return;
  // ncurses has queued its start-up strings, among them the switch to the alternate
  // screen: take them back, and keep the switch (and the switch back) from ever being sent.
  std::string start = TakeQueuedOutput();
  const std::string alternate_screen = Capability("smcup");
  BlankCapability("smcup");
  BlankCapability("rmcup");
  if (draws_) {
    if (auto at = start.find(alternate_screen);
        !alternate_screen.empty() && at != std::string::npos)
      start.erase(at, alternate_screen.size());
    WriteAll(out_fd_, start);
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
}

CursesScreen::~CursesScreen() { HandBack(LINES - 1, 0); }

std::string CursesScreen::CursorStyle(int style) {
  cursor_style_changed_ = true;
  return Expanded(tiparm(cursor_style_.c_str(), style));
}

void CursesScreen::Bell() { beep(); }

// One reading from the keyboard without waiting; a started key sequence may wait the
// escape delay for its rest. Nothing when no key is there.
std::optional<Reading> CursesScreen::Read() {
  if (!utf8_) {
    // A single-byte character set: ncurses's wide reading would hold a byte that is no
    // character of the set (any byte above 127 in ASCII) for ever, and every key after it.
    const int byte = wgetch(input_);
    if (byte == ERR) return std::nullopt;
    if (byte >= KEY_MIN) return Reading{true, static_cast<wint_t>(byte)};
    const wint_t character = btowc(byte);
    return Reading{false, character == WEOF ? kNoCharacter : character};
  }
  wint_t value = 0;
  switch (wget_wch(input_, &value)) {
    case OK:
      return Reading{false, value};
    case KEY_CODE_YES:
      return Reading{true, value};
    default:
      return std::nullopt;
  }
}

// The PC key of an ncurses key code; nothing for keys without one.
std::optional<Key> CursesScreen::KeyFor(wint_t code) const {
  auto found = keys_.find(static_cast<int>(code));
  if (found == keys_.end()) return std::nullopt;
  return found->second;
}

// Hands the terminal back: its modes, the keypad, a visible cursor in its own style at the
// given place (0-based), default colours. What was drawn stays.
void CursesScreen::HandBack(int row, int column) {
  if (screen_ == nullptr) return;
  if (draws_) {
    // The terminal's own colours before endwin, which moves the cursor to the last row.
    WriteAll(out_fd_, Expanded(Capability("sgr0").c_str()));
    endwin();
    std::string tail;
    if (!cursor_address_.empty()) tail += Expanded(tiparm(cursor_address_.c_str(), row, column));
    tail += Expanded(Capability("cnorm").c_str());
    if (cursor_style_changed_ && !cursor_style_reset_.empty())
      tail += Expanded(cursor_style_reset_.c_str());
    WriteAll(out_fd_, tail);
  } else {
    reset_shell_mode();
  }
  delscreen(screen_);
  screen_ = nullptr;
  if (owns_out_) std::fclose(out_);
  ReleaseSignals();
  if (note_at_end_) std::fprintf(stderr, "%s\n", note_at_end_->c_str());
  note_at_end_.reset();
}

// Collects what ncurses has queued for the terminal and not yet sent.
std::string CursesScreen::TakeQueuedOutput() {
  std::string queued;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return queued;
  const int saved = dup(out_fd_);
  if (saved >= 0 && dup2(pipe_fds[1], out_fd_) >= 0) {
    delay_output(0);  // sends the queue, adding nothing
    dup2(saved, out_fd_);
  }
  if (saved >= 0) close(saved);
  close(pipe_fds[1]);
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    queued.append(buffer, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  return queued;
}

// The terminal's key sequences, from its description, with their PC keys.
void CursesScreen::LearnKeys() {
  for (const NamedTerminalKey& named : TerminalKeyNames()) {
    const std::string sequence = Capability(named.capability.c_str());
    if (sequence.empty()) continue;
    const int code = key_defined(sequence.c_str());
    if (code > 0) keys_.emplace(code, named.key);
    if (sequence.size() > 1 && sequence[0] == '\x1b')
      after_escape_.insert(static_cast<unsigned char>(sequence[1]));
  }
}

void CursesScreen::ChooseColourMode() {
  const int colours = tigetnum("colors");
  const bool sets_colours = !Capability("setaf").empty() && !Capability("setab").empty();
  if (!sets_colours || colours < 8) {
    colour_mode_ = ColourMode::None;
  } else if (colours >= 16) {
    colour_mode_ = ColourMode::Sixteen;
  } else {
    colour_mode_ = ColourMode::Eight;
  }
}

}  // namespace emecalc

// The real terminal, through ncurses: the only file of the program that speaks to it.
//
// Four arrangements, by what standard input and output are:
//   both the terminal:  ncurses draws the screen model and decodes the keyboard;
//   input redirected:   ncurses draws, the keys are the bytes of standard input;
//   output redirected:  the screen goes out as a text transcript, and while standard input is
//                       the terminal ncurses still decodes its keys (drawing nothing);
//   both redirected:    no terminal at all.
//
// The screen is drawn at the terminal's top-left corner on the terminal's own screen, not on
// an alternate one, so that what the program drew stays there after it ends.

#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

#include "console/code_page_437.h"
#include "console/redirected_input.h"
#include "console/terminal_keys.h"
#include "console/terminal_signals.h"
#include "console/transcript_display.h"

// ncurses last: its terminfo header defines many short macro names.
#include <curses.h>
#include <term.h>
#undef cursor_visible  // a terminfo name, and a field of ConsoleState

namespace emecalc {
namespace {

constexpr int kEscapeDelayMs = 25;    // how long a lone Esc waits for the rest of a sequence
constexpr int kLightGreyOnBlack = 7;  // the colour pair of foreground 7 on background 0
constexpr std::string_view kTooSmallNotice =
    "Please enlarge the terminal to 80 columns by 25 rows.";

// tigetstr's answer for a name that is no string capability.
bool IsCapability(const char* value) {
  return value != nullptr && reinterpret_cast<std::intptr_t>(value) != -1;
}

// A terminfo string capability, or the empty text when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return IsCapability(value) ? value : std::string();
}

// Empties a string capability of the loaded description, so that ncurses sends nothing for it.
void BlankCapability(const char* name) {
  char* value = tigetstr(name);
  if (IsCapability(value)) value[0] = '\0';
}

// A terminfo string as the terminal takes it, its delays turned into padding.
std::string* expanding_into = nullptr;
int ExpandByte(int byte) {
  expanding_into->push_back(static_cast<char>(byte));
  return byte;
}
std::string Expanded(const char* capability) {
  std::string bytes;
  expanding_into = &bytes;
  tputs(capability, 1, ExpandByte);
  expanding_into = nullptr;
  return bytes;
}

void WriteRaw(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The screen's glyphs are Unicode. Under the plain C locale, which names no character set
// beyond ASCII, the terminal is taken to understand UTF-8, as nearly all do.
void ChooseCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The character the terminal shows for each code: its glyph, or ? where the terminal's
// character set has no such character.
std::array<wchar_t, 256> ShownCharacters() {
  std::array<wchar_t, 256> shown{};
  for (std::size_t code = 0; code < shown.size(); ++code) {
    const auto glyph = static_cast<wchar_t>(GlyphOf(static_cast<std::uint8_t>(code)));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    shown[code] = std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1) ? L'?' : glyph;
  }
  return shown;
}

// Why the terminal cannot be used, or nothing when it can. Looks only at its description.
std::optional<std::string> TerminalTypeProblem(int fd, bool draws) {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0')
    return "emecalc: TERM is not set, so the terminal is unknown";
  const std::string quoted = std::string("\"") + name + "\"";
  int status = 0;
  if (setupterm(name, fd, &status) != OK) {
    if (status == 1) return "emecalc: terminal type " + quoted + " is a hardcopy terminal";
    if (status == -1) return "emecalc: no terminal descriptions (terminfo) found for " + quoted;
    return "emecalc: unknown terminal type " + quoted;
  }
  const bool places_cursor = !Capability("cup").empty();
  del_curterm(cur_term);
  if (draws && !places_cursor)
    return "emecalc: terminal type " + quoted + " cannot place the cursor";
  return std::nullopt;
}

// How the sixteen PC colours reach the terminal.
enum class ColourMode {
  Sixteen,  // colour pairs of 16 foregrounds and 8 backgrounds
  Eight,    // 8 colours; the bright foregrounds are bold
  None,     // monochrome: blinking cells in reverse video
};

// PC colour numbers 0 to 7 as the terminal numbers them (PC 1 is blue, 4 is red).
constexpr short kTerminalColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                      COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// One decoded reading of ncurses: a character, or a key code of its keypad decoding.
struct Reading {
  bool is_key;
  wint_t value;
};

// The program's one ncurses screen: the terminal's modes, its description, its input.
class CursesScreen {
 public:
  CursesScreen(FILE* out, bool owns_out, bool draws, bool keys_from_terminal)
      : out_(out), owns_out_(owns_out), draws_(draws) {
    out_fd_ = fileno(out);
    screen_ = newterm(nullptr, out, stdin);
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
      WriteRaw(out_fd_, start);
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
  }

  ~CursesScreen() { HandBack(LINES - 1, 0); }

  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  bool Opened() const { return screen_ != nullptr; }
  int out_fd() const { return out_fd_; }
  ColourMode colour_mode() const { return colour_mode_; }
  bool has_cursor_style() const { return !cursor_style_.empty(); }

  // The pair whose colours ncurses's own pair 0 has taken on: the colours ncurses clears the
  // terminal with and leaves it in after each update. -1 while pair 0 is the terminal's own.
  int blank_pair() const { return blank_pair_; }

  // Gives pair 0 the colours of the pair, so that a clearing of the terminal uses them and
  // text in them needs no colour changes before and after it.
  void UseAsBlank(int pair) {
    if (colour_mode_ == ColourMode::None || pair == blank_pair_) return;
    short foreground = COLOR_BLACK;  // pair 0 itself stands for black on black
    short background = COLOR_BLACK;
    if (pair != 0 && pair_content(static_cast<short>(pair), &foreground, &background) == ERR)
      return;
    assume_default_colors(foreground, background);
    blank_pair_ = pair;
  }

  // Pair 0 back to the terminal's own colours.
  void UseDefaultBlank() {
    if (blank_pair_ == -1) return;
    use_default_colors();
    blank_pair_ = -1;
  }

  // Sets the cursor's look with the terminal's cursor-style capability.
  void SendCursorStyle(int style) {
    WriteRaw(out_fd_, Expanded(tiparm(cursor_style_.c_str(), style)));
    cursor_style_changed_ = true;
  }

  void Bell() { beep(); }

  // One reading from the keyboard without waiting; a started key sequence may wait the
  // escape delay for its rest. Nothing when no key is there.
  std::optional<Reading> Read() {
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
  std::optional<Key> KeyFor(wint_t code) const {
    auto found = keys_.find(static_cast<int>(code));
    if (found == keys_.end()) return std::nullopt;
    return found->second;
  }

  // Hands the terminal back: its modes, the keypad, a visible cursor in its own style at the
  // given place (0-based), default colours. What was drawn stays.
  void HandBack(int row, int column) {
    if (screen_ == nullptr) return;
    if (draws_) {
      std::string tail;
      if (blank_pair_ != -1) {
        // Pair 0 back to the terminal's own colours before endwin, which would otherwise
        // paint the last row in them; the terminal is still in the blank's colours.
        UseDefaultBlank();
        tail = Expanded(Capability("op").c_str());
      }
      endwin();
      if (!cursor_address_.empty()) tail += Expanded(tiparm(cursor_address_.c_str(), row, column));
      if (cursor_style_changed_ && !cursor_style_reset_.empty())
        tail += Expanded(cursor_style_reset_.c_str());
      WriteRaw(out_fd_, tail);
    } else {
      reset_shell_mode();
    }
    delscreen(screen_);
    screen_ = nullptr;
    if (owns_out_) std::fclose(out_);
    ReleaseSignals();
  }

 private:
  // Collects what ncurses has queued for the terminal and not yet sent.
  std::string TakeQueuedOutput() {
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
  void LearnKeys() {
    for (const NamedTerminalKey& named : TerminalKeyNames()) {
      const std::string sequence = Capability(named.capability.c_str());
      if (sequence.empty()) continue;
      const int code = key_defined(sequence.c_str());
      if (code > 0) keys_.emplace(code, named.key);
    }
  }

  void SetUpColours() {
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

  FILE* out_;
  bool owns_out_;
  bool draws_;
  int out_fd_ = -1;
  SCREEN* screen_ = nullptr;
  WINDOW* input_ = nullptr;
  ColourMode colour_mode_ = ColourMode::None;
  std::unordered_map<int, Key> keys_;
  std::string cursor_style_;
  std::string cursor_style_reset_;
  std::string cursor_address_;
  bool cursor_style_changed_ = false;
  int blank_pair_ = -1;
};

// The screen model on the terminal. Each Present sends only the cells that changed.
class CursesDisplay : public Display {
 public:
  explicit CursesDisplay(std::shared_ptr<CursesScreen> screen)
      : screen_(std::move(screen)), characters_(ShownCharacters()) {
    too_small_ = TooSmall();
  }

  void Present(const ConsoleState& state) override {
    shown_ = state;
    if (too_small_) {
      if (!notice_shown_) ShowNotice();
      return;
    }
    if (!state.cursor_visible) SetCursorVisibility(0);
    if (clear_attribute_) {
      // The model was cleared: the terminal is cleared once, and then only the cells that
      // differ from a blank are sent. Pair 0 takes on the clearing colours, so that the
      // terminal clears in them and ncurses leaves the terminal in them after each update; a
      // typed character then costs its one byte. Not on a larger terminal, where what lies
      // beyond the screen keeps the terminal's own colours, and pair 0 with them.
      if (BeyondScreen()) {
        screen_->UseDefaultBlank();
      } else {
        screen_->UseAsBlank(PairOf(*clear_attribute_));
      }
      clearok(curscr, TRUE);
      drawn_valid_ = false;
      clear_attribute_.reset();
    }
    DrawChangedCells(state.screen);
    if (state.cursor_visible) {
      leaveok(stdscr, FALSE);
      wmove(stdscr, std::clamp(state.cursor_row, 1, kRows) - 1,
            std::clamp(state.cursor_column, 1, kColumns) - 1);
    } else {
      leaveok(stdscr, TRUE);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (state.cursor_visible) ShowCursor(state.cursor_shape);
  }

  void Bell() override { screen_->Bell(); }
  void BeforeClear(const ConsoleState& state) override { clear_attribute_ = state.attribute; }
  bool IsConsole() const override { return true; }

  void End(const ConsoleState& state) override {
    shown_ = state;
    if (too_small_) {
      // Whatever fits of the screen replaces the notice.
      werase(stdscr);
      drawn_valid_ = false;
    }
    DrawChangedCells(state.screen);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    const int row = std::min(std::clamp(state.cursor_row, 1, kRows), LINES) - 1;
    const int column = std::min(std::clamp(state.cursor_column, 1, kColumns), COLS) - 1;
    screen_->HandBack(row, column);
  }

  // Follows a change of the terminal's size: the whole screen is drawn again, or the notice
  // shown while the terminal is smaller than the screen.
  void Resize() {
    winsize size{};
    if (ioctl(screen_->out_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    too_small_ = TooSmall();
    werase(stdscr);
    clearok(curscr, TRUE);
    drawn_valid_ = false;
    notice_shown_ = false;
    if (BeyondScreen()) screen_->UseDefaultBlank();
    Present(shown_);
  }

 private:
  static bool TooSmall() { return LINES < kRows || COLS < kColumns; }
  static bool BeyondScreen() { return LINES > kRows || COLS > kColumns; }

  // In place of the screen while the terminal is too small for it; the state is kept.
  void ShowNotice() {
    SetCursorVisibility(0);
    screen_->UseDefaultBlank();  // the notice in the terminal's own colours
    werase(stdscr);
    drawn_valid_ = false;
    mvwaddnstr(stdscr, 0, 0, kTooSmallNotice.data(), static_cast<int>(kTooSmallNotice.size()));
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    notice_shown_ = true;
  }

  void DrawChangedCells(const Screen& screen) {
    for (int row = 0; row < kRows && row < LINES; ++row) {
      const auto& cells = screen[static_cast<std::size_t>(row)];
      auto& drawn = drawn_[static_cast<std::size_t>(row)];
      for (int column = 0; column < kColumns && column < COLS; ++column) {
        const Cell& cell = cells[static_cast<std::size_t>(column)];
        Cell& was = drawn[static_cast<std::size_t>(column)];
        if (drawn_valid_ && was.character == cell.character && was.attribute == cell.attribute)
          continue;
        DrawCell(row, column, cell);
        was = cell;
      }
    }
    drawn_valid_ = true;
  }

  // The colour pair of an attribute's two colours, blinking and brightness apart.
  int PairOf(std::uint8_t attribute) const {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    switch (screen_->colour_mode()) {
      case ColourMode::Sixteen:
        return background * 16 + foreground;
      case ColourMode::Eight:
        return background * 8 + foreground % 8;
      case ColourMode::None:
        return 0;
    }
    return 0;
  }

  void DrawCell(int row, int column, const Cell& cell) {
    const int foreground = cell.attribute & 0x0F;
    const int background = (cell.attribute >> 4) & 0x07;
    const bool blinking = (cell.attribute & 0x80) != 0;
    wchar_t glyph = characters_[cell.character];
    attr_t attributes = A_NORMAL;
    int pair = 0;
    switch (screen_->colour_mode()) {
      case ColourMode::Sixteen:
        pair = background * 16 + foreground;
        break;
      case ColourMode::Eight:
        pair = background * 8 + foreground % 8;
        if (foreground >= 8) attributes |= A_BOLD;
        break;
      case ColourMode::None:
        if (blinking) attributes |= A_REVERSE;
        break;
    }
    if (screen_->colour_mode() != ColourMode::None) {
      if (blinking) attributes |= A_BLINK;
      if (pair == screen_->blank_pair()) {
        pair = 0;  // the blank's colours, which ncurses keeps the terminal in
      } else if (pair == 0) {
        // Black on black: nothing shows but the black; dark grey stays faintly visible.
        pair = kLightGreyOnBlack;
        if (foreground == 0) glyph = L' ';
        attributes = (attributes & ~A_BOLD) | (foreground == 0 ? A_NORMAL : A_DIM);
      }
    }
    const wchar_t text[2] = {glyph, L'\0'};
    cchar_t shown{};
    setcchar(&shown, text, attributes, static_cast<short>(pair), nullptr);
    mvwadd_wch(stdscr, row, column, &shown);
  }

  // 0 hides the cursor, 1 shows it normally, 2 very visibly.
  void SetCursorVisibility(int visibility) {
    if (cursor_visibility_ == visibility) return;
    curs_set(visibility);
    cursor_visibility_ = visibility;
    style_sent_.reset();  // the terminal may have reset its cursor style with it
  }

  // The editor's cursor: a thin underline in overwrite mode, a block in insert mode, where
  // the terminal can set its cursor style; else its normal and its very visible cursor.
  void ShowCursor(CursorShape shape) {
    if (!screen_->has_cursor_style()) {
      SetCursorVisibility(shape == CursorShape::Underline ? 1 : 2);
      return;
    }
    SetCursorVisibility(1);
    if (style_sent_ == shape) return;
    constexpr int kBlinkingBlock = 1;
    constexpr int kBlinkingUnderline = 3;
    screen_->SendCursorStyle(shape == CursorShape::Underline ? kBlinkingUnderline : kBlinkingBlock);
    style_sent_ = shape;
  }

  std::shared_ptr<CursesScreen> screen_;
  std::optional<std::uint8_t> clear_attribute_;  // the attribute of a clearing not yet shown
  const std::array<wchar_t, 256> characters_;
  ConsoleState shown_{};
  Screen drawn_{};
  bool drawn_valid_ = false;
  bool too_small_ = false;
  bool notice_shown_ = false;
  int cursor_visibility_ = -1;  // unknown until first set
  std::optional<CursorShape> style_sent_;
};

// The terminal's keyboard, decoded into PC keys. Keys read from the terminal wait in a queue
// until the console takes them.
class CursesKeyboard : public KeySource {
 public:
  CursesKeyboard(std::shared_ptr<CursesScreen> screen, std::function<void()> on_resize)
      : screen_(std::move(screen)), on_resize_(std::move(on_resize)) {}

  bool KeyWaiting() override {
    if (TerminationArrived()) return true;  // NextKey raises it at once
    TakeSignals();
    if (queue_.empty()) ReadWaitingKeys();
    return !queue_.empty();
  }

  std::optional<Key> NextKey() override {
    for (;;) {
      TakeSignals();
      if (queue_.empty() && !ended_) ReadWaitingKeys();
      if (!queue_.empty()) {
        Key key = queue_.front();
        queue_.pop_front();
        return key;
      }
      if (ended_) return std::nullopt;
      switch (WaitForInput(STDIN_FILENO, -1)) {
        case InputWait::Closed:
          if (!ReadWaitingKeys()) ended_ = true;  // the terminal has gone
          break;
        case InputWait::Ready:
          // Input that is ready but never gives a reading is a terminal that fails: end
          // rather than wait on it for ever.
          if (ReadWaitingKeys()) {
            failed_reads_ = 0;
          } else if (++failed_reads_ > kFailedReadsBeforeEnd) {
            ended_ = true;
          }
          break;
        case InputWait::NotYet:
          break;
      }
    }
  }

  void DiscardTypedAhead() override {
    ReadWaitingKeys();
    queue_.clear();
  }

  bool IsConsole() const override { return true; }

 private:
  void TakeSignals() {
    for (int breaks = TakeSignalsForKeys(on_resize_); breaks > 0; --breaks)
      queue_.push_back(kCtrlBreak);
  }

  // Decodes whatever the terminal has sent; false when there was nothing at all.
  bool ReadWaitingKeys() {
    bool read_any = false;
    while (auto reading = screen_->Read()) {
      read_any = true;
      Decode(*reading);
    }
    return read_any;
  }

  void Decode(const Reading& reading) {
    if (reading.is_key) {
      if (auto key = screen_->KeyFor(reading.value)) queue_.push_back(*key);
      return;
    }
    if (reading.value == 27) {
      DecodeAfterEscape();
      return;
    }
    if (auto key = KeyForTypedCharacter(reading.value)) {
      queue_.push_back(*key);
    } else {
      screen_->Bell();  // a character the screen cannot hold
    }
  }

  // An Esc with nothing behind it is the Esc key; an Esc right before another key is Alt
  // with that key, as terminals send it. A control sequence the terminal description does
  // not know is dropped whole, not typed as text.
  void DecodeAfterEscape() {
    auto next = screen_->Read();
    while (next && !next->is_key && next->value == 27) {  // Esc, then Esc again
      queue_.push_back(CharacterKey(27));
      next = screen_->Read();
    }
    if (!next) {
      queue_.push_back(CharacterKey(27));
      return;
    }
    if (next->is_key) {
      if (auto key = screen_->KeyFor(next->value))
        if (auto with_alt = WithAlt(*key)) queue_.push_back(*with_alt);
      return;
    }
    if (next->value == '[') {
      SkipControlSequence();
      return;
    }
    if (next->value == 'O') {
      if (auto final_byte = screen_->Read(); final_byte && !final_byte->is_key) return;
    }
    if (auto key = AltKeyFor(next->value)) queue_.push_back(*key);
  }

  // The rest of a control sequence after Esc [: parameter and intermediate bytes, then one
  // final byte.
  void SkipControlSequence() {
    while (auto reading = screen_->Read()) {
      if (reading->is_key) return;
      if (reading->value < 0x20 || reading->value > 0x3F) return;
    }
  }

  std::shared_ptr<CursesScreen> screen_;
  std::function<void()> on_resize_;
  static constexpr int kFailedReadsBeforeEnd = 100;

  std::deque<Key> queue_;
  bool ended_ = false;
  int failed_reads_ = 0;
};

}  // namespace

std::optional<Terminal> OpenTerminal() {
  const bool keys_from_terminal = isatty(STDIN_FILENO) == 1;
  const bool draws = isatty(STDOUT_FILENO) == 1;
  Terminal terminal;
  if (!keys_from_terminal && !draws) {
    CatchSignals(false);
    terminal.keys = std::make_unique<RedirectedInput>(STDIN_FILENO, nullptr);
    terminal.display =
        std::make_unique<TranscriptDisplay>(STDOUT_FILENO, nullptr, [] { ReleaseSignals(); });
    return terminal;
  }

  ChooseCharacterSet();
  FILE* out = stdout;
  bool owns_out = false;
  if (!draws) {
    // The keys still come from the terminal; ncurses talks to it apart from standard output.
    const char* name = ttyname(STDIN_FILENO);
    out = std::fopen(name != nullptr ? name : "/dev/tty", "w");
    if (out == nullptr) {
      std::fputs("emecalc: cannot open the terminal for its keyboard\n", stderr);
      return std::nullopt;
    }
    owns_out = true;
  }
  if (auto problem = TerminalTypeProblem(fileno(out), draws)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    if (owns_out) std::fclose(out);
    return std::nullopt;
  }
  CatchSignals(draws);
  auto screen = std::make_shared<CursesScreen>(out, owns_out, draws, keys_from_terminal);
  if (!screen->Opened()) {
    ReleaseSignals();
    std::fputs("emecalc: cannot take over the terminal\n", stderr);
    if (owns_out) std::fclose(out);
    return std::nullopt;
  }

  std::function<void()> on_resize;
  if (draws) {
    auto display = std::make_unique<CursesDisplay>(screen);
    on_resize = [shown = display.get()] { shown->Resize(); };
    terminal.display = std::move(display);
  } else {
    terminal.display = std::make_unique<TranscriptDisplay>(
        STDOUT_FILENO, [screen] { screen->Bell(); }, [screen] { screen->HandBack(0, 0); });
  }
  if (keys_from_terminal) {
    terminal.keys = std::make_unique<CursesKeyboard>(screen, on_resize);
  } else {
    terminal.keys = std::make_unique<RedirectedInput>(STDIN_FILENO, on_resize);
  }
  return terminal;
}

}  // namespace emecalc

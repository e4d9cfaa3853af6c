#include "terminal/curses_display.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string_view>
#include <utility>

#include "console/code_page_437.h"

namespace emecalc {
namespace {

constexpr int kLightGreyOnBlack = 7;  // the colour pair of foreground 7 on background 0
constexpr std::string_view kTooSmallNotice =
    "Please enlarge the terminal to 80 columns by 25 rows.";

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

}  // namespace

CursesDisplay::CursesDisplay(std::shared_ptr<CursesScreen> screen)
    : screen_(std::move(screen)), characters_(ShownCharacters()) {
  too_small_ = TooSmall();
}

void CursesDisplay::Present(const ConsoleState& state) {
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
  screen_->Update();
  if (state.cursor_visible) ShowCursor(state.cursor_shape);
}

void CursesDisplay::BeforeClear(const ConsoleState& state) { clear_attribute_ = state.attribute; }

void CursesDisplay::End(const ConsoleState& state) {
  shown_ = state;
  if (too_small_) {
    // Whatever fits of the screen replaces the notice.
    werase(stdscr);
    drawn_valid_ = false;
  }
  DrawChangedCells(state.screen);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  screen_->Update();
  const int row = std::min(std::clamp(state.cursor_row, 1, kRows), LINES) - 1;
  const int column = std::min(std::clamp(state.cursor_column, 1, kColumns), COLS) - 1;
  screen_->HandBack(row, column);
}

void CursesDisplay::Resize() {
  winsize size{};
  if (ioctl(screen_->out_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  screen_->PrepareRescue();  // a crash puts the cursor on the new last row
  too_small_ = TooSmall();
  werase(stdscr);
  clearok(curscr, TRUE);
  drawn_valid_ = false;
  notice_shown_ = false;
  if (BeyondScreen()) screen_->UseDefaultBlank();
  Present(shown_);
}

bool CursesDisplay::TooSmall() { return LINES < kRows || COLS < kColumns; }

bool CursesDisplay::BeyondScreen() { return LINES > kRows || COLS > kColumns; }

void CursesDisplay::ShowNotice() {
  SetCursorVisibility(0);
  screen_->UseDefaultBlank();  // the notice in the terminal's own colours
  werase(stdscr);
  drawn_valid_ = false;
  mvwaddnstr(stdscr, 0, 0, kTooSmallNotice.data(), static_cast<int>(kTooSmallNotice.size()));
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  screen_->Update();
  notice_shown_ = true;
}

void CursesDisplay::DrawChangedCells(const Screen& screen) {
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

int CursesDisplay::PairOf(std::uint8_t attribute) const {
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

void CursesDisplay::DrawCell(int row, int column, const Cell& cell) {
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

void CursesDisplay::SetCursorVisibility(int visibility) {
  if (cursor_visibility_ == visibility) return;
  curs_set(visibility);
  cursor_visibility_ = visibility;
  style_sent_.reset();  // the terminal may have reset its cursor style with it
}

void CursesDisplay::ShowCursor(CursorShape shape) {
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

}  // namespace emecalc

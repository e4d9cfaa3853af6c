#include "terminal/terminal_display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "terminal/screen_window.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

// The least rows of a terminal that shows a window of the screen: 20 rows hold all the text
// of every screen but the introduction's first lines, the key label line included.
constexpr int kLeastRows = 20;

// The capabilities of the loaded terminal description that the painter draws with.
PaintCapabilities LoadCapabilities(int out_fd) {
  PaintCapabilities c;
  c.cup = Capability("cup");
  c.hpa = Capability("hpa");
  c.vpa = Capability("vpa");
  c.cuf = Capability("cuf");
  c.cub = Capability("cub");
  c.cuu = Capability("cuu");
  c.cud = Capability("cud");
  c.ech = Capability("ech");
  c.setaf = Capability("setaf");
  c.setab = Capability("setab");
  c.indn = Capability("indn");
  c.rin = Capability("rin");
  for (auto [field, name] : {std::pair{&c.home, "home"},
                             {&c.cuf1, "cuf1"},
                             {&c.cub1, "cub1"},
                             {&c.cuu1, "cuu1"},
                             {&c.cud1, "cud1"},
                             {&c.cr, "cr"},
                             {&c.el, "el"},
                             {&c.clear, "clear"},
                             {&c.sgr0, "sgr0"},
                             {&c.bold, "bold"},
                             {&c.blink, "blink"},
                             {&c.rev, "rev"},
                             {&c.smacs, "smacs"},
                             {&c.rmacs, "rmacs"},
                             {&c.ind, "ind"},
                             {&c.ri, "ri"}})
    *field = Expanded(Capability(name).c_str());
  c.erases_in_pen = FlagCapability("bce");
  c.last_cell_safe = !FlagCapability("am") || FlagCapability("xenl");
  termios modes{};
  c.newline_returns = tcgetattr(out_fd, &modes) == 0 && (modes.c_oflag & OPOST) != 0 &&
                      (modes.c_oflag & ONLCR) != 0;
  return c;
}

// The notice's text, broken between words to the terminal's width.
std::vector<std::string> NoticeLines(int rows, int columns) {
  const std::string text = "Please enlarge the terminal to " + std::to_string(kColumns) +
                           " columns by " + std::to_string(kLeastRows) + " rows; it has " +
                           std::to_string(columns) + " by " + std::to_string(rows) + ".";
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > columns) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  for (std::string& each : lines)
    if (static_cast<int>(each.size()) > columns)
      each.resize(static_cast<std::size_t>(std::max(columns, 0)));
  if (static_cast<int>(lines.size()) > rows)
    lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
  return lines;
}

}  // namespace

TerminalDisplay::TerminalDisplay(std::shared_ptr<TerminalHold> screen)
    : screen_(std::move(screen)),
      glyphs_(GlyphsForLocale(IsUtf8CharacterSet(nl_langinfo(CODESET)), Capability("acsc"))),
      painter_(LoadCapabilities(screen_->out_fd()), screen_->colour_mode(), glyphs_) {
  // The line-drawing set, where a glyph needs it, may have to be enabled first.
  const bool draws_lines =
      std::any_of(glyphs_.begin(), glyphs_.end(), [](const CellGlyph& g) { return g.alternate; });
  if (draws_lines) painter_.Append(Expanded(Capability("enacs").c_str()));
  ReadSize();
}

void TerminalDisplay::ReadSize() {
  winsize size{};
  if (ioctl(screen_->out_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = TerminalRows(screen_->out_fd());
    const int described = NumberCapability("cols");
    columns_ = described > 0 ? described : kColumns;
  }
  too_small_ = rows_ < kLeastRows || columns_ < kColumns;
  view_rows_ = std::min(rows_, kRows);
  painter_.SetSize(rows_, columns_);
}

void TerminalDisplay::Present(const ConsoleState& state) {
  shown_ = state;
  if (too_small_) {
    if (!notice_shown_) ShowNotice();
    return;
  }
  if (!state.cursor_visible) SetCursorVisibility(0);
  const int offset = WindowOffset(state.screen, state.cursor_row, view_rows_);
  if (clear_attribute_) {
    // One clearing of the terminal, in the screen's colours where it can; then only the cells
    // that differ from its blank are sent. Not on a larger terminal, where what lies beyond
    // the screen keeps the terminal's own colours.
    offset_ = offset;
    painter_.Clear(*clear_attribute_, Fits());
    clear_attribute_.reset();
  } else if (offset != offset_) {
    // The window moves: the terminal scrolls by as many rows, and only the rows that come
    // into view are drawn; a terminal that cannot scroll is drawn afresh.
    if (painter_.CanScroll(offset - offset_)) {
      painter_.Scroll(offset - offset_);
    } else {
      painter_.Forget();
    }
    offset_ = offset;
  }
  painter_.Paint(state.screen, offset_, view_rows_);
  if (state.cursor_visible) {
    painter_.MoveTo(std::clamp(state.cursor_row - offset_, 1, view_rows_) - 1,
                    std::clamp(state.cursor_column, 1, kColumns) - 1);
    ShowCursor(state.cursor_shape);
  }
  Send();
}

void TerminalDisplay::End(const ConsoleState& state) {
  shown_ = state;
  if (too_small_) {
    // Whatever fits of the screen replaces the notice: the window of the terminal's rows.
    painter_.Forget();
    painter_.Clear(state.attribute, false);
    offset_ = WindowOffset(state.screen, state.cursor_row, view_rows_);
    painter_.Paint(state.screen, offset_, view_rows_);
  }
  painter_.DefaultPen();
  Send();
  const int row = std::clamp(state.cursor_row - offset_, 1, std::min(view_rows_, rows_)) - 1;
  const int column = std::min(std::clamp(state.cursor_column, 1, kColumns), columns_) - 1;
  screen_->HandBack(row, column);
}

void TerminalDisplay::Resize() {
  ReadSize();
  screen_->PrepareRescue(rows_);  // a crash puts the cursor on the new last row
  notice_shown_ = false;
  cursor_visibility_ = -1;
  // Whatever the terminal made of its contents, it is cleared and drawn again, in the
  // colours of the screen's bottom right corner.
  clear_attribute_ = shown_.screen[kRows - 1][kColumns - 1].attribute;
  Present(shown_);
}

void TerminalDisplay::Redraw() {
  painter_.Forget();
  Resize();
}

void TerminalDisplay::ShowNotice() {
  SetCursorVisibility(0);
  painter_.Clear(0, false);  // the notice in the terminal's own colours
  const std::vector<std::string> lines = NoticeLines(rows_, columns_);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    painter_.Text(static_cast<int>(line), 0, lines[line]);
  }
  Send();
  painter_.Forget();
  notice_shown_ = true;
}

void TerminalDisplay::SetCursorVisibility(int visibility) {
  if (cursor_visibility_ == visibility) return;
  constexpr const char* kCapabilities[] = {"civis", "cnorm", "cvvis"};
  painter_.Append(Expanded(Capability(kCapabilities[visibility]).c_str()));
  cursor_visibility_ = visibility;
  style_sent_.reset();  // the terminal may have reset its cursor style with it
}

void TerminalDisplay::ShowCursor(CursorShape shape) {
  if (!screen_->has_cursor_style()) {
    SetCursorVisibility(shape == CursorShape::Underline ? 1 : 2);
    return;
  }
  SetCursorVisibility(1);
  if (style_sent_ == shape) return;
  constexpr int kBlinkingBlock = 1;
  constexpr int kBlinkingUnderline = 3;
  painter_.Append(
      screen_->CursorStyle(shape == CursorShape::Underline ? kBlinkingUnderline : kBlinkingBlock));
  style_sent_ = shape;
}

void TerminalDisplay::Send() { screen_->Send(painter_.TakeOutput()); }

}  // namespace emecalc

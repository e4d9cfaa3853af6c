#pragma once

#include <memory>
#include <optional>

#include "console/display.h"
#include "terminal/cell_glyphs.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_hold.h"

namespace emecalc {

// The screen model on the terminal, drawn with the terminal description's own sequences.
// Each Present sends only what changed, and leaves the terminal in the colours it last drew
// with, so that text typed in them costs its own bytes alone.
//
// The terminal needs at least 80 columns and 20 rows. With 25 rows or more the screen stands
// at the top-left corner. With fewer it shows a window of the screen's rows (WindowOffset),
// which moves, by scrolling the terminal, as soon as another window is the better one. On
// anything smaller a notice asks for a larger terminal.
class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(std::shared_ptr<TerminalHold> screen);

  void Present(const ConsoleState& state) override;

  void Bell() override { screen_->Bell(); }
  void BeforeClear(const ConsoleState& state) override { clear_attribute_ = state.attribute; }
  bool ShowsScreen() const override { return true; }

  void End(const ConsoleState& state) override;

  // Follows a change of the terminal's size: the whole screen is drawn again, or the notice
  // shown while the terminal is smaller than the screen.
  void Resize();

  // Draws the whole screen again on a terminal whose contents, pen and cursor are unknown (the
  // program was stopped, and the shell used the terminal meanwhile).
  void Redraw();

  // True while the notice stands in place of the screen.
  bool ScreenHidden() const { return too_small_; }

 private:
  void ReadSize();

  // The terminal is exactly as large as the part of the screen it shows.
  bool Fits() const { return rows_ == view_rows_ && columns_ == kColumns; }

  // In place of the screen while the terminal is too small for it; the state is kept.
  void ShowNotice();

  // 0 hides the cursor, 1 shows it normally, 2 very visibly.
  void SetCursorVisibility(int visibility);

  // The editor's cursor: a thin underline in overwrite mode, a block in insert mode, where
  // the terminal can set its cursor style; else its normal and its very visible cursor.
  void ShowCursor(CursorShape shape);

  void Send();

  std::shared_ptr<TerminalHold> screen_;
  const CellGlyphs glyphs_;
  ScreenPainter painter_;
  std::optional<std::uint8_t> clear_attribute_;  // the attribute of a clearing not yet shown
  ConsoleState shown_{};
  int rows_ = kRows;  // the terminal's size
  int columns_ = kColumns;
  int view_rows_ = kRows;  // rows of the screen model the terminal shows: 20 to 25
  int offset_ = 0;         // the model row (from 0) on the terminal's top row
  bool too_small_ = false;
  bool notice_shown_ = false;
  int cursor_visibility_ = -1;  // unknown until first set
  std::optional<CursorShape> style_sent_;
};

}  // namespace emecalc

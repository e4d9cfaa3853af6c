#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "console/display.h"
#include "terminal/curses_screen.h"

namespace emecalc {

// The screen model on the terminal. Each Present sends only the cells that changed.
class CursesDisplay : public Display {
 public:
  explicit CursesDisplay(std::shared_ptr<CursesScreen> screen);

  void Present(const ConsoleState& state) override;

  void Bell() override { screen_->Bell(); }
  void BeforeClear(const ConsoleState& state) override;
  bool IsConsole() const override { return true; }

  void End(const ConsoleState& state) override;

  // Follows a change of the terminal's size: the whole screen is drawn again, or the notice
  // shown while the terminal is smaller than the screen.
  void Resize();

 private:
  static bool TooSmall();
  static bool BeyondScreen();

  // In place of the screen while the terminal is too small for it; the state is kept.
  void ShowNotice();

  void DrawChangedCells(const Screen& screen);

  // The colour pair of an attribute's two colours, blinking and brightness apart.
  int PairOf(std::uint8_t attribute) const;

  void DrawCell(int row, int column, const Cell& cell);

  // 0 hides the cursor, 1 shows it normally, 2 very visibly.
  void SetCursorVisibility(int visibility);

  // The editor's cursor: a thin underline in overwrite mode, a block in insert mode, where
  // the terminal can set its cursor style; else its normal and its very visible cursor.
  void ShowCursor(CursorShape shape);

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

}  // namespace emecalc

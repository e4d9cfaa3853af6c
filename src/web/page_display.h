#pragma once

#include <cstdint>

#include "console/display.h"

namespace emecalc {

// The screen in the web page: the 80 by 25 cells as text in the page, drawn by the page's
// script from the screen model whenever the program is about to wait, and what changed said to
// a screen reader. The bell flashes the screen and sounds a quiet tone; at the end a line below
// the screen says the program has ended.
class PageDisplay : public Display {
 public:
  // Hands the page the glyphs of the 256 character codes, the attribute of the results line
  // whose value was solved (which the page names as solved to a screen reader), and the table
  // of the keyboard's keys, which its key events and buttons are turned into.
  explicit PageDisplay(std::uint8_t solved_attribute);

  void Present(const ConsoleState& state) override;
  void Bell() override;
  void BeforeClear(const ConsoleState&) override {}
  bool ShowsScreen() const override { return true; }
  void End(const ConsoleState& state) override;
};

}  // namespace emecalc

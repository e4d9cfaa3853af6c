#pragma once

// The fewest bytes that draw the program's screen on a terminal, the yardstick of the terminal
// benchmark's figures for the bytes sent: a model of the cheapest pen changes, cursor motions
// and erases that a terminal of the VT100 family offers.

#include <cstddef>

#include "pty_terminal.h"

namespace emecalc::bench {

// The pen of a cell as the terminal shows it: palette indexes (-1 default) and blinking.
struct Pen {
  int foreground = -1;
  int background = -1;
  bool blink = false;
  bool bold = false;
  bool operator==(const Pen&) const = default;
};

struct ScreenMinimum {
  std::size_t text = 0;       // bytes of the characters, blanks between words included
  std::size_t sequences = 0;  // bytes of the colour, cursor and clearing sequences
  std::size_t total() const { return text + sequences; }
};

// What the terminal description allows the minimum to use.
struct WireTerminal {
  bool erases_in_pen = true;      // bce: erasing uses the pen's background
  bool erases_characters = true;  // ech: ESC [ n X blanks n cells without moving
};

// The fewest bytes that draw the program's screen as the emulator now shows it, from any
// earlier screen: hide the cursor, set the pen, clear (a terminal with bce erases in the pen's
// background; the erase's background is that of the terminal's last cell, which on a larger
// terminal lies beyond the screen), then each visible cell with the cheapest pen change and
// cursor motion before it. A cell is visible when it is not a blank in the cleared background;
// a run of visible blanks may be erased with ECH where the terminal has it and bce. Where the
// screen waits with the cursor shown: show it, and set its shape when that is the underline.
ScreenMinimum MinimalScreenBytes(const e2e::PtyProgram& program, const Pen& starting_pen,
                                 const WireTerminal& wire = {});

}  // namespace emecalc::bench

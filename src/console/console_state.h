#pragma once

#include <array>
#include <cstdint>

namespace emecalc {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 never does

// One character cell: a byte and a PC attribute (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

// The 80 by 25 text screen; cells[row - 1][column - 1].
using Screen = std::array<std::array<Cell, kColumns>, kRows>;

enum class CursorShape {
  Underline,  // overwrite mode: the cell's bottom scan line
  LowerHalf,  // insert mode: the lower half of the cell
};

// The console's one record for the whole program.
struct ConsoleState {
  int foreground = 7;             // as last given to SetColors, 0-31 (16-31 blink)
  int background = 0;             // as last given to SetColors, 0-15
  std::uint8_t attribute = 0x07;  // derived from the two numbers; used for writing and clearing
  int cursor_row = 1;             // 1-25
  int cursor_column = 1;          // 1-81; 81 means past the right edge, line not yet advanced
  bool key_label_line_shown = false;
  bool cursor_visible = false;  // shown only while the line editor waits for a key
  CursorShape cursor_shape = CursorShape::Underline;
  Screen screen{};
};

}  // namespace emecalc

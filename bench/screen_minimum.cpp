#include "screen_minimum.h"

#include <algorithm>
#include <string_view>

namespace emecalc::bench {
namespace {

// The program's screen, at the terminal's top left.
constexpr int kRows = 25;
constexpr int kColumns = 80;

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// The parameters of an SGR sequence for a colour: 30-37 / 90-97 for the foreground,
// 40-47 / 100-107 for the background, 39 / 49 for the default.
int ColourParameterLength(int colour, bool background) {
  if (colour < 0) return 2;                                   // 39, 49
  if (colour < 16) return background && colour >= 8 ? 3 : 2;  // 3x 9x 4x 10x
  return 5 + Digits(colour);                                  // 38;5;n 48;5;n
}

// ESC [ p;p;... m with only the attributes that change.
int PenChangeBytes(const Pen& from, const Pen& to) {
  int parameters = 0;
  int length = 0;
  auto add = [&](int characters) {
    length += characters;
    ++parameters;
  };
  if (from.foreground != to.foreground) add(ColourParameterLength(to.foreground, false));
  if (from.background != to.background) add(ColourParameterLength(to.background, true));
  if (from.blink != to.blink) add(to.blink ? 1 : 2);  // 5, 25
  if (from.bold != to.bold) add(to.bold ? 1 : 2);     // 1, 22
  if (parameters == 0) return 0;
  return 3 + length + (parameters - 1);
}

// A cursor motion: bytes of control sequences, and blanks written over cells that are blank
// already (they count as text).
struct Motion {
  int sequence = 0;
  int blanks = 0;
  int bytes() const { return sequence + blanks; }
  Motion operator+(const Motion& other) const {
    return {sequence + other.sequence, blanks + other.blanks};
  }
};

Motion Cheaper(const Motion& a, const Motion& b) { return b.bytes() < a.bytes() ? b : a; }

// The cheapest cursor motion from (row, column) to (to_row, to_column), all from 1; column 81
// stands for the pending wrap after the last column. Motions considered: CUP, CHA, CUF, CUD,
// CR, LF, and blanks written over cells that are blank already, when the pen's background is
// the cleared one. An unknown start (row 0) needs CUP.
Motion CheapestMotion(int row, int column, int to_row, int to_column, bool blanks_allowed) {
  const auto cup = [](int r, int c) {
    return Motion{3 + (r > 1 ? Digits(r) : 0) + (c > 1 ? 1 + Digits(c) : 0), 0};
  };
  const auto cha = [](int c) { return Motion{3 + (c > 1 ? Digits(c) : 0), 0}; };
  const auto rightward = [&](int from, int to) {  // on one row, to >= from
    if (to == from) return Motion{};
    const int n = to - from;
    Motion best = Cheaper(Motion{3 + (n > 1 ? Digits(n) : 0), 0}, cha(to));  // CUF, CHA
    if (blanks_allowed && from <= 80) best = Cheaper(best, Motion{0, n});
    return best;
  };
  const auto horizontal = [&](int from, int to) {
    if (to >= from && from <= 80) return rightward(from, to);
    return Cheaper(Motion{1, 0} + rightward(1, to), cha(to));  // CR and onwards, CHA
  };
  Motion best = cup(to_row, to_column);
  if (row == 0) return best;
  if (to_row == row) return Cheaper(best, horizontal(column, to_column));
  if (to_row > row) {
    const int down = to_row - row;
    best = Cheaper(best, Motion{1 + down, 0} + rightward(1, to_column));  // CR, LFs
    best = Cheaper(best, Motion{3 + (down > 1 ? Digits(down) : 0), 0} +   // CUD
                             horizontal(std::min(column, 80), to_column));
  }
  return best;
}

}  // namespace

ScreenMinimum MinimalScreenBytes(const e2e::PtyProgram& program, const Pen& starting_pen,
                                 const WireTerminal& wire) {
  constexpr std::string_view kHideCursor = "\x1b[?25l";
  constexpr std::string_view kEraseDisplay = "\x1b[2J";
  const int rows = program.rows();
  const int columns = program.columns();
  const e2e::ScreenCell corner = program.CellAt(rows, columns);
  const Pen cleared{wire.erases_in_pen ? corner.foreground : -1,
                    wire.erases_in_pen ? corner.background : -1, false, false};
  ScreenMinimum minimum;
  minimum.sequences = kHideCursor.size() + kEraseDisplay.size();
  Pen pen = starting_pen;
  // The clearing pen is set first; its foreground is whatever the first text needs.
  int row = 0;
  int column = 0;
  bool pen_set = false;
  auto visible = [&](const e2e::ScreenCell& cell) {
    return !(cell.text == " " && cell.background == cleared.background && !cell.reverse);
  };
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const e2e::ScreenCell cell = program.CellAt(r, c);
      if (!visible(cell)) continue;
      const Pen wanted{cell.foreground, cell.background, cell.blink, cell.bold};
      if (!pen_set) {
        // One SGR before the erase sets both the cleared background and the first text's pen.
        if (wanted.background != cleared.background)
          minimum.sequences += static_cast<std::size_t>(PenChangeBytes(pen, cleared));
        else
          minimum.sequences += static_cast<std::size_t>(PenChangeBytes(pen, wanted));
        pen = wanted.background == cleared.background ? wanted : cleared;
        pen_set = true;
      }
      // A run of blanks in one pen: erased with ECH where that is cheaper than the blanks.
      int run = 0;
      if (cell.text == " " && wire.erases_in_pen && wire.erases_characters) {
        while (c + run <= columns) {
          const e2e::ScreenCell next = program.CellAt(r, c + run);
          if (next.text != " " || next.background != cell.background || next.reverse) break;
          ++run;
        }
      }
      const Motion motion = CheapestMotion(row, column, r, c, pen.background == cleared.background);
      minimum.sequences += static_cast<std::size_t>(motion.sequence);
      minimum.text += static_cast<std::size_t>(motion.blanks);
      minimum.sequences += static_cast<std::size_t>(PenChangeBytes(pen, wanted));
      pen = wanted;
      const int erase_bytes = 3 + (run > 1 ? Digits(run) : 0);
      if (run > 1 && erase_bytes < run) {
        minimum.sequences += static_cast<std::size_t>(erase_bytes);
        row = r;
        column = c;  // ECH leaves the cursor where it was
        c += run - 1;
        continue;
      }
      minimum.text += cell.text.size();
      row = r;
      column = c + 1;
    }
  }
  // A screen that waits with the cursor shown must show it, in the editor's underline shape.
  if (program.Cursor().visible) {
    constexpr std::string_view kShowCursor = "\x1b[?25h";
    constexpr std::string_view kUnderlineCursor = "\x1b[3 q";
    minimum.sequences += kShowCursor.size();
    if (program.Cursor().shape == VTERM_PROP_CURSORSHAPE_UNDERLINE)
      minimum.sequences += kUnderlineCursor.size();
  }
  return minimum;
}

}  // namespace emecalc::bench

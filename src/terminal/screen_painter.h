#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console_state.h"
#include "terminal/cell_glyphs.h"
#include "terminal/colour_mode.h"

namespace emecalc {

// The terminal description's strings that the painter draws with, padding expanded where
// they take no parameters. An empty string is a capability the terminal lacks; cup, the
// cursor address, is always there.
struct PaintCapabilities {
  std::string cup, hpa, vpa;           // cursor address; column; row (parameterised)
  std::string home;                    // the cursor to the top-left corner
  std::string cuf, cub, cuu, cud;      // n columns right, left; n rows up, down
  std::string cuf1, cub1, cuu1, cud1;  // one column right, left; one row up, down
  std::string cr;                      // carriage return
  std::string el, ech, clear;          // erase to the end of the row; n cells; all
  std::string sgr0, setaf, setab;      // attributes off; foreground; background
  std::string bold, blink, rev;        // attributes on
  std::string smacs, rmacs;            // line-drawing set on, off
  std::string ind, ri;                 // scroll up, down (at the bottom, top row)
  std::string indn, rin;               // scroll up, down by n rows (parameterised)
  bool erases_in_pen = false;          // bce: erasing uses the pen's background
  bool last_cell_safe = true;          // writing the terminal's last cell does not scroll
  bool newline_returns = false;        // the line feed of cud1 also returns (ONLCR)
};

// Draws the 80 by 25 screen model on the terminal, sending only what differs from what the
// terminal is known to show: the cheapest cursor motion to each changed cell, a pen change
// only where the colours change, erasing runs of blanks where the terminal can. It keeps the
// terminal's contents (of the top-left 80 by 25 cells), its pen and its cursor, as sent.
// Terminal rows and columns here count from 0.
class ScreenPainter {
 public:
  ScreenPainter(PaintCapabilities capabilities, ColourMode mode, const CellGlyphs& glyphs);

  // The terminal's size; what it shows is then unknown.
  void SetSize(int rows, int columns);

  // Nothing on the terminal, its pen or its cursor is known any more.
  void Forget();

  // Clears the whole terminal: in the attribute's background where the terminal erases in
  // the pen (and in_attribute is set), else in the terminal's own colours.
  void Clear(std::uint8_t attribute, bool in_attribute);

  // Draws rows first_row .. first_row + rows - 1 of the screen model (from 0) on the
  // terminal's rows 0 .. rows - 1, the columns that fit.
  void Paint(const Screen& screen, int first_row, int rows);

  // Scrolls the whole terminal by a number of rows: up (row 0 is lost) for a positive one,
  // down for a negative one. The rows that come in are unknown until painted.
  void Scroll(int rows);

  void MoveTo(int row, int column);

  // The terminal's own colours and no attribute.
  void DefaultPen();

  // Writes ASCII text at a place in the pen as it is, the shown cells then unknown.
  void Text(int row, int column, const std::string& text);

  // Appends bytes of the caller's (cursor visibility, style) to the output.
  void Append(const std::string& bytes) { out_ += bytes; }

  // What has been drawn since the last call.
  std::string TakeOutput();

  // Whether the terminal can scroll its whole screen that way (as Scroll counts).
  bool CanScroll(int rows) const;

 private:
  // How a cell is drawn: colours as terminal palette indexes (-1 the terminal's own) and
  // attributes.
  struct Pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool alternate = false;
    bool operator==(const Pen&) const = default;
  };

  // What the terminal shows in one cell: a character code in a PC attribute, a blank in the
  // terminal's own colours, or nothing known.
  struct Shown {
    std::uint8_t code = ' ';
    int attribute = kUnknown;  // 0-255, kTerminalDefault or kUnknown
  };
  static constexpr int kTerminalDefault = 256;
  static constexpr int kUnknown = -1;

  Pen PenOf(int attribute, std::uint8_t code) const;
  bool Looks(const Shown& shown, std::uint8_t code, std::uint8_t attribute) const;
  bool IsBlank(std::uint8_t code) const;
  static bool LookAlike(const Pen& blank, const Pen& other);

  void SetPen(const Pen& pen);
  void PaintRow(const std::array<Cell, kColumns>& cells, int row);
  // The cheapest way along the cursor's row, from and to a column.
  // Nothing when the terminal has no such motion.
  std::optional<std::string> Along(int row, int from, int to) const;
  std::string Repeated(const std::string& one, int times) const;

  PaintCapabilities capabilities_;
  ColourMode mode_;
  const CellGlyphs& glyphs_;
  int rows_ = kRows;
  int columns_ = kColumns;
  std::array<std::array<Shown, kColumns>, kRows> shown_{};
  bool pen_known_ = false;
  Pen pen_;
  int cursor_row_ = -1;  // -1: unknown
  int cursor_column_ = -1;
  std::string out_;
};

}  // namespace emecalc

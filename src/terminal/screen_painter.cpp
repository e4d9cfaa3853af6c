/*
 * Compares the screen model with a record of what the terminal shows and collects in out_ the
 * bytes that make the two agree. Paint takes the rows in turn; for each cell that looks different
 * the cursor is moved, the pen is set, and a glyph or an erase sequence is added. The record of
 * cells, pen and cursor changes as bytes are added, not as they are sent, so output from
 * TakeOutput must reach the terminal in order, and Forget is needed after anything else has
 * disturbed it. Costs are compared in bytes.
 */
#include "terminal/screen_painter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "terminal/terminfo.h"

namespace emecalc {
namespace {

// PC colour numbers 0 to 7 as the terminal numbers them (PC 1 is blue, 4 is red).
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The shortest of the candidates that exist.
void KeepShorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  // On equal length the earlier candidate stays, so the order of the calls settles ties.
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

}  // namespace

// The glyph table is held by reference and must outlive the painter.
ScreenPainter::ScreenPainter(PaintCapabilities capabilities, ColourMode mode,
                             const CellGlyphs& glyphs)
    : capabilities_(std::move(capabilities)), mode_(mode), glyphs_(glyphs) {}

void ScreenPainter::SetSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  Forget();
}

void ScreenPainter::Forget() {
  // An unknown cell never passes Looks, so the next Paint takes up each cell again.
  for (auto& row : shown_) row.fill(Shown{});
  pen_known_ = false;
  cursor_row_ = -1;
  cursor_column_ = -1;
}

void ScreenPainter::Clear(std::uint8_t attribute, bool in_attribute) {
  // Without a clear string nothing is sent; forgetting makes the next Paint overwrite the old
  // contents instead.
  if (capabilities_.clear.empty()) {
    Forget();
    return;
  }
  const bool in_pen = in_attribute && capabilities_.erases_in_pen;
  Pen pen = in_pen ? PenOf(attribute, ' ') : Pen{};
  pen.reverse = false;
  SetPen(pen);
  out_ += capabilities_.clear;
  // kTerminalDefault is 256, outside the PC attributes, so a model cell can match it only as a
  // look-alike blank. In ColourMode::None a non-blinking blank does match and costs nothing; with
  // colours, attribute 0x07 has background 0 rather than -1 and is painted.
  for (auto& row : shown_) row.fill(Shown{' ', in_pen ? attribute : kTerminalDefault});
  cursor_row_ = 0;
  cursor_column_ = 0;
}

void ScreenPainter::Paint(const Screen& screen, int first_row, int rows) {
  // For first_row 1 and 24 rows on a 24-row terminal this is min(24, 24, 25 - 1) = 24: model rows
  // 1 to 24 go to terminal rows 0 to 23.
  const int shown_rows = std::min({rows, rows_, kRows - first_row});
  for (int row = 0; row < shown_rows; ++row)
    PaintRow(screen[static_cast<std::size_t>(first_row + row)], row);
}

// Scroll shifts the record without asking this, so a caller must check here first.
bool ScreenPainter::CanScroll(int rows) const {
  if (rows > 0) return !capabilities_.ind.empty() || !capabilities_.indn.empty();
  return !capabilities_.ri.empty() || !capabilities_.rin.empty();
}

void ScreenPainter::Scroll(int rows) {
  if (rows == 0) return;
  // On a terminal wider than the screen the new rows must keep the terminal's own colours.
  if (columns_ > kColumns || !capabilities_.erases_in_pen) DefaultPen();
  const int by = std::abs(rows);
  const int shown_rows = std::min(rows_, kRows);
  // One row at a time, or all at once, whichever is shorter.
  auto shorter = [&](const std::string& one, const std::string& many) {
    std::string repeated = Repeated(one, by);
    std::string at_once = ExpandedWith(many, by);
    // With a one-byte ind and a four-byte expanded indn, 3 rows go out as three single scrolls and
    // 5 rows as one indn. A tie keeps the single scrolls.
    if (repeated.empty() || (!at_once.empty() && at_once.size() < repeated.size())) return at_once;
    return repeated;
  };
  const auto first = shown_.begin();
  const auto end = shown_.begin() + shown_rows;
  if (rows > 0) {
    // ind scrolls only from the bottom row and ri only from the top one; elsewhere they just move
    // the cursor. Column 0 keeps the cursor record right even where a line feed also returns.
    MoveTo(rows_ - 1, 0);
    out_ += shorter(capabilities_.ind, capabilities_.indn);
    // The record moves with the picture: scrolling 24 rows up by 2 moves rows 2 to 23 to rows 0 to
    // 21 and leaves rows 22 and 23 unknown. A scroll of the full height or more keeps nothing.
    if (by < shown_rows) std::move(first + by, end, first);
    for (auto row = std::max(first, end - by); row != end; ++row) row->fill(Shown{});
  } else {
    MoveTo(0, 0);
    out_ += shorter(capabilities_.ri, capabilities_.rin);
    // Copied from the last row backwards, because the ranges overlap and a forward copy would
    // overwrite rows still to be moved.
    if (by < shown_rows) std::move_backward(first, end - by, end);
    for (auto row = first; row != std::min(end, first + by); ++row) row->fill(Shown{});
  }
}

void ScreenPainter::MoveTo(int row, int column) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  std::optional<std::string> best = ExpandedWith(capabilities_.cup, row, column);
  if (row == 0 && column == 0 && !capabilities_.home.empty()) KeepShorter(best, capabilities_.home);
  // Relative motions need a known starting point; without one only the absolute addresses above
  // compete.
  if (cursor_row_ >= 0 && cursor_column_ >= 0) {
    const int from = cursor_column_;
    // Joins a vertical motion with the way along the target row, starting from the column where
    // the vertical motion leaves the cursor. A motion that the terminal lacks drops out here as an
    // empty string.
    auto then_along = [&](const std::string& vertical,
                          int column_after) -> std::optional<std::string> {
      auto along = Along(row, column_after, column);
      if (vertical.empty() || !along) return std::nullopt;
      return vertical + *along;
    };
    if (row == cursor_row_) {
      KeepShorter(best, Along(row, from, column));
    } else if (row > cursor_row_) {
      const int down = row - cursor_row_;
      // Where the line feed also returns, the cursor lands in column 0. From row 3, column 10 to
      // row 5, column 12 the way along then covers 12 columns, not 2.
      const bool line_feed_returns = capabilities_.cud1 == "\n" && capabilities_.newline_returns;
      KeepShorter(best,
                  then_along(Repeated(capabilities_.cud1, down), line_feed_returns ? 0 : from));
      KeepShorter(best, then_along(ExpandedWith(capabilities_.cud, down), from));
      if (!capabilities_.cr.empty())
        KeepShorter(best, then_along(capabilities_.cr + Repeated(capabilities_.cud1, down), 0));
    } else {
      const int up = cursor_row_ - row;
      KeepShorter(best, then_along(Repeated(capabilities_.cuu1, up), from));
      KeepShorter(best, then_along(ExpandedWith(capabilities_.cuu, up), from));
    }
    if (row != cursor_row_)
      KeepShorter(best, then_along(ExpandedWith(capabilities_.vpa, row), from));
  }
  if (best) out_ += *best;
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScreenPainter::Text(int row, int column, const std::string& text) {
  MoveTo(row, column);
  out_ += text;
  // Text below the model's last row marks that row unknown instead, which costs at most a needless
  // repaint and keeps the index in range.
  auto& shown = shown_[static_cast<std::size_t>(std::min(row, kRows - 1))];
  for (std::size_t k = 0; k < text.size() && column + static_cast<int>(k) < kColumns; ++k)
    shown[static_cast<std::size_t>(column) + k] = Shown{};
  const int end = column + static_cast<int>(text.size());
  // One byte is taken as one column. Ten characters from column 70 on 80 columns end at 80, where
  // the cursor may be waiting to wrap, so its place is given up.
  cursor_column_ = end < columns_ ? end : -1;
  if (cursor_column_ < 0) cursor_row_ = -1;
}

void ScreenPainter::DefaultPen() { SetPen(Pen{}); }

std::string ScreenPainter::TakeOutput() { return std::exchange(out_, {}); }

// Attribute 0x9E is bright yellow on blue, blinking. Sixteen gives foreground 3 + 8 = 11 and
// background 4 with blink; Eight gives foreground 3 in bold on 4 with blink; None leaves both
// colours at -1 and shows the blinking as reverse video.
ScreenPainter::Pen ScreenPainter::PenOf(int attribute, std::uint8_t code) const {
  Pen pen;
  pen.alternate = glyphs_[code].alternate;
  if (attribute == kTerminalDefault || attribute == kUnknown) return pen;
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blinking = (attribute & 0x80) != 0;
  switch (mode_) {
    case ColourMode::Sixteen:
      pen.foreground = kTerminalColour[foreground % 8] + (foreground >= 8 ? 8 : 0);
      pen.background = kTerminalColour[background];
      pen.blink = blinking;
      break;
    case ColourMode::Eight:
      pen.foreground = kTerminalColour[foreground % 8];
      pen.bold = foreground >= 8;
      pen.background = kTerminalColour[background];
      pen.blink = blinking;
      break;
    case ColourMode::None:
      pen.reverse = blinking;
      break;
  }
  return pen;
}

// Judged by the glyph, not the code, so each code drawn as a plain space counts as blank.
bool ScreenPainter::IsBlank(std::uint8_t code) const {
  return !glyphs_[code].alternate && glyphs_[code].bytes == " ";
}

// Whether the terminal's cell already looks as the model's cell: the same character in the
// same attribute, or a blank on the same background.
bool ScreenPainter::Looks(const Shown& shown, std::uint8_t code, std::uint8_t attribute) const {
  // An unknown cell carries the code of a space and gets the default pen, so without this test it
  // could pass for a blank already drawn.
  if (shown.attribute == kUnknown) return false;
  if (shown.code == code && shown.attribute == attribute) return true;
  if (!IsBlank(code) || !IsBlank(shown.code)) return false;
  return LookAlike(PenOf(shown.attribute, shown.code), PenOf(attribute, code));
}

// Whether a blank looks the same in both pens: the same background, neither in reverse video,
// and blinking in both or neither (some terminals show blinking as a bright background).
bool ScreenPainter::LookAlike(const Pen& blank, const Pen& other) {
  return !blank.reverse && !other.reverse && blank.background == other.background &&
         blank.blink == other.blink;
}

void ScreenPainter::SetPen(const Pen& pen) {
  if (pen_known_ && pen_ == pen) return;
  // Attributes are switched off, and the terminal's own colours brought back, only through sgr0,
  // which drops everything else too. Going from bold 3 on 4 to plain 7 on 4 therefore sends sgr0
  // and then both colours again.
  const bool reset = !pen_known_ || (pen_.bold && !pen.bold) || (pen_.blink && !pen.blink) ||
                     (pen_.reverse && !pen.reverse) ||
                     (pen.foreground < 0 && pen_.foreground >= 0) ||
                     (pen.background < 0 && pen_.background >= 0);
  if (reset) {
    // The record after a reset says that line drawing is off. Where sgr0 does not contain rmacs,
    // rmacs has to be sent as well, also when the pen is unknown.
    const bool leaves_line_drawing =
        capabilities_.rmacs.empty() ||
        capabilities_.sgr0.find(capabilities_.rmacs) != std::string::npos;
    if (!leaves_line_drawing && (!pen_known_ || pen_.alternate)) out_ += capabilities_.rmacs;
    out_ += capabilities_.sgr0;
    pen_ = Pen{};
    pen_known_ = true;
  }
  if (pen.foreground >= 0 && pen.foreground != pen_.foreground)
    out_ += ExpandedWith(capabilities_.setaf, pen.foreground);
  if (pen.background >= 0 && pen.background != pen_.background)
    out_ += ExpandedWith(capabilities_.setab, pen.background);
  if (pen.bold && !pen_.bold) out_ += capabilities_.bold;
  if (pen.blink && !pen_.blink) out_ += capabilities_.blink;
  if (pen.reverse && !pen_.reverse) out_ += capabilities_.rev;
  if (pen.alternate != pen_.alternate)
    out_ += pen.alternate ? capabilities_.smacs : capabilities_.rmacs;
  pen_ = pen;
}

void ScreenPainter::PaintRow(const std::array<Cell, kColumns>& cells, int row) {
  const int width = std::min(kColumns, columns_);
  auto& shown = shown_[static_cast<std::size_t>(row)];
  for (int column = 0; column < width; ++column) {
    const Cell& cell = cells[static_cast<std::size_t>(column)];
    if (Looks(shown[static_cast<std::size_t>(column)], cell.character, cell.attribute)) continue;
    const bool last_cell = row == rows_ - 1 && column == columns_ - 1;
    // The cell stays different in the record and is passed over on each Paint; an erase begun
    // further left can still cover it.
    if (last_cell && !capabilities_.last_cell_safe) continue;
    const Pen pen = PenOf(cell.attribute, cell.character);
    // Erasing fills with the background colour and does not reproduce reverse video, so such
    // blanks are written as characters.
    if (IsBlank(cell.character) && capabilities_.erases_in_pen && !pen.reverse) {
      // A run of blanks on this background: erased at once where that is shorter.
      int run = 1;
      while (column + run < width) {
        const Cell& next = cells[static_cast<std::size_t>(column + run)];
        if (!IsBlank(next.character) || !LookAlike(PenOf(next.attribute, next.character), pen))
          break;
        ++run;
      }
      // Only up to the last cell of the run that differs need be erased.
      int needed = run;
      while (needed > 1) {
        const auto last = static_cast<std::size_t>(column + needed - 1);
        if (!Looks(shown[last], cells[last].character, cells[last].attribute)) break;
        --needed;
      }
      std::string erase = ExpandedWith(capabilities_.ech, needed);
      // el clears up to the terminal's edge, so it is allowed only when the run of blanks reaches
      // that edge; on a wider terminal it would wipe cells outside the model.
      const bool to_the_edge = column + run == columns_ && !capabilities_.el.empty();
      if (to_the_edge && (erase.empty() || capabilities_.el.size() < erase.size()))
        erase = capabilities_.el;
      // Writing the blanks costs a byte each where the glyph is one space, so an erase must be
      // shorter: a three-byte el pays from 4 cells on.
      if (!erase.empty() && static_cast<int>(erase.size()) < needed) {
        MoveTo(row, column);
        SetPen(pen);
        out_ += erase;
        // el clears the whole run, ech only the needed cells, and the record must cover just what
        // was erased.
        const int erased = erase == capabilities_.el ? run : needed;
        for (int k = 0; k < erased; ++k)
          shown[static_cast<std::size_t>(column + k)] = {' ', cell.attribute};
        // The loop adds the last step: from column 20 with 6 cells needed, it goes on at column
        // 26. Erasing leaves the cursor where MoveTo put it.
        column += needed - 1;
        continue;
      }
    }
    MoveTo(row, column);
    SetPen(pen);
    out_ += glyphs_[cell.character].bytes;
    shown[static_cast<std::size_t>(column)] = {cell.character, cell.attribute};
    if (column + 1 >= columns_) {
      cursor_row_ = -1;  // at the right edge the cursor waits to wrap: its place is unsure
      cursor_column_ = -1;
    } else {
      cursor_column_ = column + 1;
    }
  }
}

std::optional<std::string> ScreenPainter::Along(int row, int from, int to) const {
  // An empty string means already there, unlike no value, which means no way to get there.
  if (from == to) return std::string();
  std::optional<std::string> best;
  if (!capabilities_.hpa.empty()) best = ExpandedWith(capabilities_.hpa, to);
  if (to > from) {
    const int right = to - from;
    if (!capabilities_.cuf1.empty()) KeepShorter(best, Repeated(capabilities_.cuf1, right));
    if (!capabilities_.cuf.empty()) KeepShorter(best, ExpandedWith(capabilities_.cuf, right));
    // Writing the cells in between again, when they are known and in the pen as it is.
    if (pen_known_) {
      // Two known one-byte characters in the current pen cost 2 bytes to pass over, often less
      // than a motion sequence. An unknown cell rules this out, since rewriting it could change
      // the picture.
      std::string again;
      const auto& shown = shown_[static_cast<std::size_t>(row)];
      bool possible = true;
      for (int column = from; column < to && possible; ++column) {
        const Shown& cell = shown[static_cast<std::size_t>(column)];
        if (cell.attribute == kUnknown) {
          possible = false;
        } else if (PenOf(cell.attribute, cell.code) == pen_) {
          again += glyphs_[cell.code].bytes;
        } else {
          // A blank on the pen's background looks the same written again in the pen.
          possible = IsBlank(cell.code) && !pen_.alternate &&
                     LookAlike(PenOf(cell.attribute, cell.code), pen_);
          again += ' ';
        }
      }
      if (possible) KeepShorter(best, again);
    }
  } else {
    const int left = from - to;
    if (!capabilities_.cub1.empty()) KeepShorter(best, Repeated(capabilities_.cub1, left));
    if (!capabilities_.cub.empty()) KeepShorter(best, ExpandedWith(capabilities_.cub, left));
    if (!capabilities_.cr.empty()) {
      if (to == 0) {
        KeepShorter(best, capabilities_.cr);
      } else if (auto rest = Along(row, 0, to)) {
        KeepShorter(best, capabilities_.cr + *rest);
      }
    }
  }
  return best;
}

std::string ScreenPainter::Repeated(const std::string& one, int times) const {
  // An empty result tells the callers that the terminal lacks this motion.
  if (one.empty()) return {};
  std::string repeated;
  for (int k = 0; k < times; ++k) repeated += one;
  return repeated;
}

}  // namespace emecalc

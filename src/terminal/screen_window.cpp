#include "terminal/screen_window.h"

#include <algorithm>
#include <array>

namespace emecalc {
namespace {

// A row holds text when any of its cells shows a character other than a blank (the PC's
// blanks are the space and the codes 0 and 255).
bool HoldsText(const std::array<Cell, kColumns>& row) {
  return std::any_of(row.begin(), row.end(), [](const Cell& cell) {
    return cell.character != ' ' && cell.character != 0 && cell.character != 255;
  });
}

}  // namespace

int WindowOffset(const Screen& screen, int cursor_row, int terminal_rows) {
  const int rows = std::max(terminal_rows, 1);
  if (rows >= kRows) return 0;
  std::array<bool, kRows> text{};
  for (int row = 0; row < kRows; ++row)
    text[static_cast<std::size_t>(row)] = HoldsText(screen[static_cast<std::size_t>(row)]);
  const int cursor = std::clamp(cursor_row, 1, kRows) - 1;

  int best = -1;
  int best_count = -1;
  int best_lowest = -1;
  for (int offset = std::max(0, cursor - rows + 1); offset <= std::min(cursor, kRows - rows);
       ++offset) {
    int count = 0;
    int lowest = -1;  // the lowest row holding text in this window, -1 for none
    for (int row = offset; row < offset + rows; ++row) {
      if (!text[static_cast<std::size_t>(row)]) continue;
      ++count;
      lowest = row;
    }
    // From the top down, so that a later window must do strictly better.
    if (count > best_count || (count == best_count && lowest > best_lowest)) {
      best = offset;
      best_count = count;
      best_lowest = lowest;
    }
  }
  return best;
}

}  // namespace emecalc

#include "console/screen_transcript.h"

#include "console/code_page_437.h"

namespace emecalc {
namespace {

using Row = std::array<Cell, kColumns>;

bool IsBlank(const Cell& cell) { return GlyphOf(cell.character) == U' '; }

// The number of cells up to the last one that shows something; 0 for a blank row.
std::size_t ShownLength(const Row& row) {
  std::size_t length = row.size();
  while (length > 0 && IsBlank(row[length - 1])) --length;
  return length;
}

}  // namespace

std::string ScreenTranscript(const Screen& screen) {
  std::size_t rows = screen.size();
  while (rows > 0 && ShownLength(screen[rows - 1]) == 0) --rows;
  std::string text;
  if (rows == 0) return text;
  for (std::size_t r = 0; r < rows; ++r) {
    const Row& row = screen[r];
    std::size_t length = ShownLength(row);
    for (std::size_t c = 0; c < length; ++c) AppendUtf8(text, GlyphOf(row[c].character));
    text.push_back('\n');
  }
  text += "\f\n";
  return text;
}

}  // namespace emecalc

#include "web/page_display.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/code_page_437.h"
#include "console/key_table.h"
#include "web/page_calls.h"

namespace emecalc {
namespace {

// The page reads the cells straight from memory: a character byte and an attribute byte each,
// row after row.
static_assert(sizeof(Cell) == 2 && sizeof(Screen) == std::size_t{2} * kRows * kColumns);

// The cursor as the page draws it: hidden, or its shape.
enum PageCursor : int { kHidden = 0, kUnderline = 1, kLowerHalf = 2 };

PageCursor CursorOf(const ConsoleState& state) {
  if (!state.cursor_visible) return kHidden;
  return state.cursor_shape == CursorShape::LowerHalf ? kLowerHalf : kUnderline;
}

}  // namespace

PageDisplay::PageDisplay(std::uint8_t solved_attribute) {
  std::array<std::uint32_t, 256> glyphs{};
  for (std::size_t code = 0; code < glyphs.size(); ++code)
    glyphs[code] = GlyphOf(static_cast<std::uint8_t>(code));
  emecalc_page_start(glyphs.data(), solved_attribute, KeyTableText().c_str());
}

void PageDisplay::Present(const ConsoleState& state) {
  // Column 81 (past the right edge) shows the cursor on the last column.
  emecalc_page_present(&state.screen[0][0].character, state.cursor_row,
                       std::clamp(state.cursor_column, 1, kColumns), CursorOf(state));
}

void PageDisplay::Bell() { emecalc_page_bell(); }

void PageDisplay::End(const ConsoleState& state) {
  Present(state);
  emecalc_page_end();
}

}  // namespace emecalc

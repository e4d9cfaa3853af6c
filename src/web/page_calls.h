#pragma once

#include <cstdint>

// The page's script, as the program calls it (page_library.js). Rows and columns count from 1.
extern "C" {
// Takes the glyphs of the 256 character codes as Unicode code points, and the attribute of the
// results line that holds the solved value.
void emecalc_page_start(const std::uint32_t* glyphs, int solved_attribute);
// Draws the cells that changed (80 by 25, character and attribute byte each) and the cursor:
// 0 hidden, 1 a thin underline, 2 the lower half of the cell.
void emecalc_page_present(const std::uint8_t* cells, int cursor_row, int cursor_column, int cursor);
void emecalc_page_bell();
// Shows that the program has ended.
void emecalc_page_end();
// 1 when a key is waiting in the page's queue, else 0.
int emecalc_page_key_waiting();
// Takes the oldest waiting key, or waits for the next one: the character code in the low
// byte, the scan code in the next.
int emecalc_page_next_key();
// Drops the waiting keys and those typed before now whose events have not yet arrived.
void emecalc_page_discard_keys();
}

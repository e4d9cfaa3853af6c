#pragma once

#include <cstdint>

// The page's script, as the program calls it (page_library.js). Rows and columns count from 1.
extern "C" {
// Takes the glyphs of the 256 character codes as Unicode code points, the attribute of the
// results line that holds the solved value, and the table of the keyboard's keys
// (KeyTableText: a name, a character code and a scan code a line).
void emecalc_page_start(const std::uint32_t* glyphs, int solved_attribute, const char* keys);
// The program is ready for keys: from now on the page hands each one to emecalc_page_key.
void emecalc_page_listen();
// Draws the cells that changed (80 by 25, character and attribute byte each) and the cursor:
// 0 hidden, 1 a thin underline, 2 the lower half of the cell.
void emecalc_page_present(const std::uint8_t* cells, int cursor_row, int cursor_column, int cursor);
void emecalc_page_bell();
// Shows that the program has ended.
void emecalc_page_end();
// Calls emecalc_page_pause_over once the milliseconds have passed.
void emecalc_page_pause(int milliseconds);
// Drops the keys typed before now whose events have not yet arrived.
void emecalc_page_discard_keys();

// The program, as the page calls it (web_main.cpp).
// A key from the page: the character code in the low byte, the scan code in the next. more is
// 1 while more keys of the same event follow; the program goes on once the last has come.
void emecalc_page_key(int packed, int more);
// The pause the program asked for is over.
void emecalc_page_pause_over();
}

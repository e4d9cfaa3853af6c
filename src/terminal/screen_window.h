#pragma once

#include "console/console_state.h"

namespace emecalc {

// The rows of the 80 by 25 screen that a terminal of fewer rows shows: a window of the
// terminal's height that holds the cursor's row and, of all that do, shows the most rows
// holding text. Of windows that show as many, the one that reaches the lowest row holding text
// wins (the key label line, the end of a report), and of those the highest. So on 24 rows it
// shows rows 1 to 24 while row 25 is blank and the cursor is above it, rows 2 to 25 while
// row 25 holds something or the cursor is on it, as long as the cursor's row stays in view.
//
// Returns how many rows of the screen lie above the window: 0 when the terminal has rows
// enough, at most 25 minus its rows.
int WindowOffset(const Screen& screen, int cursor_row, int terminal_rows);

}  // namespace emecalc

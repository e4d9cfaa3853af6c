#pragma once

#include <string_view>

#include "console/console.h"

namespace emecalc {

// The PC attribute for a colour pair: foreground mod 16, blink from 16 up, background mod 8.
std::uint8_t AttributeFor(int foreground, int background);

// Sets the colours of later output, clearing and scrolling. Out of range (foreground 0-31,
// background 0-15): RunTimeFailure "Illegal function call".
void SetColors(Console& console, int foreground, int background);

// Blanks the screen in the current attribute (row 25 gets the key label line while it is
// shown) and puts the cursor at row 1, column 1.
void ClearScreen(Console& console);

// Places the cursor: row 1-24 (25 while the key label line is hidden), column 1-80.
// Anything else: RunTimeFailure "Illegal function call".
void MoveCursor(Console& console, int row, int column);

// Writes a text at the cursor, after the line-fit test; the cursor stays behind it.
void WriteText(Console& console, std::string_view text);

// As WriteText, then a new line.
void WriteLine(Console& console, std::string_view text);

// Writes FormatNumber's text and one space (measured together), then a new line.
void WriteNumberLine(Console& console, float value);

// The last row that output scrolls: ordinary output scrolls rows 1 to 24 and never reaches
// row 25 by wrapping or by a line end; the fatal report may use row 25 as well, and a line end
// made there scrolls all 25 rows.
inline constexpr int kOutputRows = kScrollRows;
inline constexpr int kReportRows = kRows;

// The character output shared by all writers and the line editor's echo: no line-fit test,
// control characters act as the screen's own (bell, tab, line ends, cursor moves).
void WriteCharacters(Console& console, std::string_view text, int last_row = kOutputRows);

// The cursor to column 1 of the next row; on the last row (or below it) rows 1 to the last row
// scroll up instead and the cursor goes to column 1 of the last row.
void NewLine(Console& console, int last_row = kOutputRows);

// Scrolls rows 1 to the last row up by one; the last row becomes blank in the current
// attribute. The rows below it stay.
void ScrollUp(Console& console, int last_row = kOutputRows);

// Redraws row 25: the key label line while it is shown, else blanks, in the current attribute.
void DrawKeyLabelLine(Console& console);

// The cell at a row and column, both counted from 1.
Cell& CellAt(ConsoleState& state, int row, int column);

}  // namespace emecalc

#include "console/screen_output.h"

#include <string>

#include "numbers/number_format.h"
#include "runtime/run_time_error.h"

namespace emecalc {
namespace {

// Where the two range-checked operations report an argument out of range.
constexpr FailureLocation kSetColorsLocation{0x0F3C, 0x1A62};
constexpr FailureLocation kMoveCursorLocation{0x0F3C, 0x1B0E};

constexpr int kTabWidth = 8;
constexpr int kKeyLabelSlots = 10;

void BlankRow(ConsoleState& state, int row) {
  state.screen[static_cast<std::size_t>(row - 1)].fill(Cell{' ', state.attribute});
}

// One character into the cell at the cursor; a cursor past the right edge advances the line
// first.
void PutCharacter(Console& console, std::uint8_t character, int last_row) {
  ConsoleState& state = console.state;
  if (state.cursor_column > kColumns) NewLine(console, last_row);
  CellAt(state, state.cursor_row, state.cursor_column) = Cell{character, state.attribute};
  ++state.cursor_column;
}

// Spaces up to the next of the columns 9, 17, 25, ..., at least one.
void Tab(Console& console, int last_row) {
  do {
    PutCharacter(console, ' ', last_row);
  } while ((console.state.cursor_column - 1) % kTabWidth != 0);
}

// The cursor moves of codes 28 to 31: one place within rows 1 to 24, over row ends, never
// scrolling.
void CursorRight(ConsoleState& state) {
  if (state.cursor_column < kColumns) {
    ++state.cursor_column;
  } else if (state.cursor_row < kScrollRows) {
    ++state.cursor_row;
    state.cursor_column = 1;
  }
}

void CursorLeft(ConsoleState& state) {
  if (state.cursor_column > 1) {
    --state.cursor_column;
  } else if (state.cursor_row > 1 && state.cursor_row <= kScrollRows) {
    --state.cursor_row;
    state.cursor_column = kColumns;
  }
}

void CursorUp(ConsoleState& state) {
  if (state.cursor_row > 1) --state.cursor_row;
}

void CursorDown(ConsoleState& state) {
  if (state.cursor_row < kScrollRows) ++state.cursor_row;
}

// Rows 1 to 24 blank, cursor home: code 12, and ClearScreen without row 25.
void ClearScrollArea(Console& console) {
  console.display.BeforeClear(console.state);
  for (int row = 1; row <= kScrollRows; ++row) BlankRow(console.state, row);
  console.state.cursor_row = 1;
  console.state.cursor_column = 1;
}

// The line-fit test: an item longer than what is left of the row starts on the next row,
// unless the cursor already stands in column 1.
void FitItem(Console& console, std::size_t length) {
  const int column = console.state.cursor_column;
  const auto left = static_cast<std::size_t>(kColumns - column + 1);
  if (length > left && column != 1) NewLine(console);
}

}  // namespace

Cell& CellAt(ConsoleState& state, int row, int column) {
  return state.screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::uint8_t AttributeFor(int foreground, int background) {
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background % 8) << 4) | (foreground % 16));
}

void SetColors(Console& console, int foreground, int background) {
  // Both numbers travel as 16-bit values, so a negative number is out of range too.
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    throw RunTimeFailure{RunTimeError::IllegalFunctionCall, kSetColorsLocation};
  console.state.foreground = foreground;
  console.state.background = background;
  console.state.attribute = AttributeFor(foreground, background);
}

void ClearScreen(Console& console) {
  ClearScrollArea(console);
  DrawKeyLabelLine(console);
  console.state.cursor_visible = false;
}

void MoveCursor(Console& console, int row, int column) {
  const int last_row = console.state.key_label_line_shown ? kScrollRows : kRows;
  if (row < 1 || row > last_row || column < 1 || column > kColumns)
    throw RunTimeFailure{RunTimeError::IllegalFunctionCall, kMoveCursorLocation};
  console.state.cursor_row = row;
  console.state.cursor_column = column;
  console.state.cursor_visible = false;
}

void WriteText(Console& console, std::string_view text) {
  FitItem(console, text.size());
  WriteCharacters(console, text);
}

void WriteLine(Console& console, std::string_view text) {
  WriteText(console, text);
  NewLine(console);
}

void WriteNumberLine(Console& console, float value) {
  WriteText(console, FormatNumber(value) + " ");
  NewLine(console);
}

void WriteCharacters(Console& console, std::string_view text, int last_row) {
  ConsoleState& state = console.state;
  for (char c : text) {
    const auto character = static_cast<std::uint8_t>(c);
    switch (character) {
      case code::kCtrlG:
        console.display.Bell();
        break;
      case code::kTab:
        Tab(console, last_row);
        break;
      case code::kCtrlJ:
      case code::kEnter:
        NewLine(console, last_row);
        break;
      case code::kCtrlK:
        state.cursor_row = 1;
        state.cursor_column = 1;
        break;
      case code::kCtrlL:
        ClearScrollArea(console);
        break;
      case code::kCtrlBackslash:
        CursorRight(state);
        break;
      case code::kCtrlBracket:
        CursorLeft(state);
        break;
      case code::kCtrlCaret:
        CursorUp(state);
        break;
      case code::kCtrlUnderscore:
        CursorDown(state);
        break;
      default:
        PutCharacter(console, character, last_row);
        break;
    }
  }
}

void NewLine(Console& console, int last_row) {
  ConsoleState& state = console.state;
  if (state.cursor_row >= last_row) {
    ScrollUp(console, last_row);
    state.cursor_row = last_row;
  } else {
    ++state.cursor_row;
  }
  state.cursor_column = 1;
}

void ScrollUp(Console& console, int last_row) {
  Screen& screen = console.state.screen;
  const auto rows = static_cast<std::size_t>(last_row);
  for (std::size_t row = 0; row + 1 < rows; ++row) screen[row] = screen[row + 1];
  BlankRow(console.state, last_row);
}

void DrawKeyLabelLine(Console& console) {
  ConsoleState& state = console.state;
  BlankRow(state, kRows);
  if (!state.key_label_line_shown) return;
  // Ten slots of eight columns, each with its number at the left.
  for (int slot = 1; slot <= kKeyLabelSlots; ++slot) {
    const std::string number = std::to_string(slot);
    int column = (slot - 1) * kTabWidth + 1;
    for (char digit : number)
      CellAt(state, kRows, column++).character = static_cast<std::uint8_t>(digit);
  }
}

}  // namespace emecalc

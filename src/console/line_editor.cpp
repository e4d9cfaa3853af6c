#include "console/line_editor.h"

#include <algorithm>
#include <optional>

#include "console/keyboard.h"
#include "console/screen_output.h"
#include "runtime/run_time_error.h"

namespace emecalc {
namespace {

// Where line entry reports the end of redirected input.
constexpr FailureLocation kLineEntryLocation{0x0F3C, 0x2D4E};

constexpr std::size_t kTabStop = 8;

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// --- Where the line stands on the screen ---------------------------------------------------

// The screen row for one of the line's screen rows (0 = the first). Rows below row 24 are
// brought up by scrolling rows 1 to 24, which moves the line's rows up with them; a first row
// on row 25 stays where it is, as row 25 never scrolls.
int ScreenRow(Console& console, LineEditor& editor, int line_row) {
  if (line_row == 0) return editor.start_row;
  while (editor.next_row + line_row - 1 > kScrollRows) {
    ScrollUp(console);
    if (editor.start_row <= kScrollRows) --editor.start_row;
    --editor.next_row;
  }
  return editor.next_row + line_row - 1;
}

// Offset of a line position from column 1 of the line's first row.
int ScreenOffset(const LineEditor& editor, std::size_t position) {
  return editor.start_column - 1 + static_cast<int>(position);
}

void DrawAt(Console& console, LineEditor& editor, std::size_t position, char character) {
  const int offset = ScreenOffset(editor, position);
  const int row = ScreenRow(console, editor, offset / kColumns);
  if (row < 1) return;  // scrolled off the top
  CellAt(console.state, row, offset % kColumns + 1) =
      Cell{static_cast<std::uint8_t>(character), console.state.attribute};
}

// The cursor to the edit position. At the end of a text that fills its last row to column 80
// the cursor stands past the right edge of that row, as it does after any output there.
void PlaceCursor(Console& console, LineEditor& editor) {
  ConsoleState& state = console.state;
  const int offset = ScreenOffset(editor, editor.position);
  if (editor.position > 0 && editor.position == editor.line.size() && offset % kColumns == 0) {
    state.cursor_row = ScreenRow(console, editor, offset / kColumns - 1);
    state.cursor_column = kColumns + 1;
    return;
  }
  state.cursor_row = ScreenRow(console, editor, offset / kColumns);
  state.cursor_column = offset % kColumns + 1;
}

// Redraws the line from its first changed position, blanks the cells a shorter line left
// over, and puts the cursor at the edit position.
void Redraw(Console& console, LineEditor& editor, std::size_t from) {
  for (std::size_t i = from; i < editor.line.size(); ++i)
    DrawAt(console, editor, i, editor.line[i]);
  for (std::size_t i = editor.line.size(); i < editor.drawn; ++i) DrawAt(console, editor, i, ' ');
  editor.drawn = editor.line.size();
  PlaceCursor(console, editor);
}

// --- The editing keys ----------------------------------------------------------------------

bool Fits(const LineEditor& editor, std::size_t count) {
  std::size_t growth = count;
  if (!editor.insert_mode) {
    const std::size_t replaced = std::min(count, editor.line.size() - editor.position);
    growth = count - replaced;
  }
  return editor.line.size() + growth <= kMaxLineLength;
}

// One character at the edit position, inserted or over the one there; the caller has made sure
// that it fits and redraws.
void PutInLine(LineEditor& editor, char c) {
  if (editor.insert_mode || editor.position == editor.line.size()) {
    editor.line.insert(editor.position, 1, c);
  } else {
    editor.line[editor.position] = c;
  }
  ++editor.position;
}

void Backspace(Console& console, LineEditor& editor) {
  if (editor.line.empty()) return;
  // At position 0 the first character goes.
  const std::size_t at = editor.position > 0 ? editor.position - 1 : 0;
  editor.line.erase(at, 1);
  editor.position = at;
  Redraw(console, editor, at);
}

void Delete(Console& console, LineEditor& editor) {
  if (editor.position == editor.line.size()) return;
  editor.line.erase(editor.position, 1);
  Redraw(console, editor, editor.position);
}

void Right(Console& console, LineEditor& editor) {
  if (editor.position < editor.line.size()) {
    ++editor.position;
  } else {
    TypeCharacters(console, editor, " ");
  }
}

// Back over non-word characters, then back to the start of the word before them.
void WordLeft(LineEditor& editor) {
  std::size_t p = editor.position;
  while (p > 0 && !IsWordCharacter(editor.line[p - 1])) --p;
  while (p > 0 && IsWordCharacter(editor.line[p - 1])) --p;
  editor.position = p;
}

// Past the word at the edit position, then past the non-word characters after it.
void WordRight(LineEditor& editor) {
  std::size_t p = editor.position;
  const std::size_t end = editor.line.size();
  while (p < end && IsWordCharacter(editor.line[p])) ++p;
  while (p < end && !IsWordCharacter(editor.line[p])) ++p;
  editor.position = p;
}

void EraseToEnd(Console& console, LineEditor& editor) {
  editor.line.erase(editor.position);
  Redraw(console, editor, editor.position);
}

void EraseLine(Console& console, LineEditor& editor) {
  editor.line.clear();
  editor.position = 0;
  Redraw(console, editor, 0);
}

// Spaces up to the next line position that is a multiple of 8, counted in the line. They are
// typed one by one, each under the length limit: near it the spaces that fit go in, the first
// that does not is refused with a beep, and the Tab's other spaces are not typed.
void Tab(Console& console, LineEditor& editor) {
  const std::size_t spaces = kTabStop - editor.position % kTabStop;
  const std::size_t from = editor.position;
  for (std::size_t typed = 0; typed < spaces; ++typed) {
    if (!Fits(editor, 1)) {
      console.display.Bell();
      break;
    }
    PutInLine(editor, ' ');
  }
  Redraw(console, editor, from);
}

void FlipKeyLabelLine(Console& console) {
  console.state.key_label_line_shown = !console.state.key_label_line_shown;
  DrawKeyLabelLine(console);
}

// The cursor after the text, hidden, as the entry ends without a line.
void LeaveAtEnd(Console& console, LineEditor& editor) {
  editor.position = editor.line.size();
  PlaceCursor(console, editor);
  console.state.cursor_visible = false;
}

// Ctrl-C and Ctrl-Break: the entry ends without a line, the cursor after the text.
EditStep Break(Console& console, LineEditor& editor) {
  LeaveAtEnd(console, editor);
  return EditStep::Break;
}

EditStep EditCharacterKey(Console& console, LineEditor& editor, std::uint8_t key) {
  switch (key) {
    case code::kEnter:
      editor.insert_mode = false;
      return EditStep::Entered;
    case code::kBackspace:
      Backspace(console, editor);
      break;
    case code::kCtrlBracket:
      editor.insert_mode = false;
      if (editor.position > 0) --editor.position;
      break;
    case code::kCtrlBackslash:
      editor.insert_mode = false;
      Right(console, editor);
      break;
    case code::kCtrlK:
      editor.insert_mode = false;
      editor.position = 0;
      break;
    case code::kCtrlN:
      editor.insert_mode = false;
      editor.position = editor.line.size();
      break;
    case code::kCtrlB:
      editor.insert_mode = false;
      WordLeft(editor);
      break;
    case code::kCtrlF:
      editor.insert_mode = false;
      WordRight(editor);
      break;
    case code::kCtrlE:
      editor.insert_mode = false;
      EraseToEnd(console, editor);
      break;
    case code::kEscape:
    case code::kCtrlU:
      editor.insert_mode = false;
      EraseLine(console, editor);
      break;
    case code::kTab:
      Tab(console, editor);
      break;
    case code::kCtrlR:
      editor.insert_mode = !editor.insert_mode;
      break;
    case code::kCtrlT:
      FlipKeyLabelLine(console);
      break;
    case code::kCtrlJ:
      editor.insert_mode = false;
      break;
    case code::kCtrlC:
      return Break(console, editor);
    case code::kCtrlG:
    case code::kCtrlL:
    case code::kCtrlCaret:
    case code::kCtrlUnderscore:
      console.display.Bell();
      break;
    case kDroppedCode:
      break;
    default:
      if (IsTypingKey(CharacterKey(key)))
        TypeCharacters(console, editor, std::string(1, static_cast<char>(key)));
      break;
  }
  PlaceCursor(console, editor);
  return EditStep::Editing;
}

EditStep EditExtendedKey(Console& console, LineEditor& editor, std::uint8_t scan) {
  switch (scan) {
    case kCtrlBreak.scan:
      return Break(console, editor);
    case scan::kDelete:
      Delete(console, editor);
      break;
    case scan::kLeft:
      return EditCharacterKey(console, editor, code::kCtrlBracket);
    case scan::kRight:
      return EditCharacterKey(console, editor, code::kCtrlBackslash);
    case scan::kHome:
      return EditCharacterKey(console, editor, code::kCtrlK);
    case scan::kEnd:
      return EditCharacterKey(console, editor, code::kCtrlN);
    case scan::kCtrlLeft:
      return EditCharacterKey(console, editor, code::kCtrlB);
    case scan::kCtrlRight:
      return EditCharacterKey(console, editor, code::kCtrlF);
    case scan::kCtrlEnd:
      return EditCharacterKey(console, editor, code::kCtrlE);
    case scan::kInsert:
      return EditCharacterKey(console, editor, code::kCtrlR);
    default: {
      // Of the keys that end a pause, the function keys are ignored and every other one left
      // over here (Up, Down, PgUp, Alt combinations, ...) is refused; unknown keys are ignored.
      const bool function_key =
          (scan >= scan::kF1 && scan <= scan::kF10) || scan == scan::kF11 || scan == scan::kF12;
      if (IsKnownExtendedKey(scan) && !function_key) console.display.Bell();
      break;
    }
  }
  PlaceCursor(console, editor);
  return EditStep::Editing;
}

// --- Taking keys ---------------------------------------------------------------------------

// The next key of the entry, with the cursor shown in the shape of the mode while it waits.
Task<std::optional<Key>> NextEntryKey(Console& console, const LineEditor& editor) {
  ConsoleState& state = console.state;
  state.cursor_visible = true;
  state.cursor_shape = editor.insert_mode ? CursorShape::LowerHalf : CursorShape::Underline;
  const std::optional<Key> key = co_await NextKey(console);
  state.cursor_visible = false;
  co_return key;
}

// Redirected input: a carriage return is Enter, and so is a line feed (a Unix line end). The
// line feed of a DOS line end never gets here: the input drops it where it reads the bytes.
Key RedirectedKey(Key key) {
  if (key.code == code::kCtrlJ) return CharacterKey(code::kEnter);
  return key;
}

// A typing key with more keys waiting behind it: the waiting typing keys join it, up to the
// group's size, and go into the line together. The first other key ends the group; it is put
// in `after` for afterwards, and the result says whether there is one.
bool TypeTypedAhead(Console& console, LineEditor& editor, Key first, Key& after) {
  bool other_key = false;
  std::string group(1, static_cast<char>(first.code));
  while (group.size() < kTypedAheadGroup) {
    const std::optional<Key> key = TakeQueuedKey(console.keys);
    if (!key) break;
    if (!IsTypingKey(*key)) {
      after = *key;
      other_key = true;
      break;
    }
    group.push_back(static_cast<char>(key->code));
  }
  TypeCharacters(console, editor, group);
  return other_key;
}

}  // namespace

bool IsTypingKey(Key key) {
  if (key.code == 0 || key.code == kDroppedCode) return false;  // extended, or dropped
  if (key.code >= ' ') return true;  // 32 to 255, Ctrl-Backspace (127) among them
  switch (key.code) {
    case code::kCtrlA:
    case code::kCtrlD:
    case code::kCtrlO:
    case code::kCtrlP:
    case code::kCtrlQ:
    case code::kCtrlS:
    case code::kCtrlV:
    case code::kCtrlW:
    case code::kCtrlX:
    case code::kCtrlY:
    case code::kCtrlZ:
      return true;
    default:
      return false;
  }
}

LineEditor BeginLine(Console& console) {
  if (console.state.cursor_column > kColumns) NewLine(console);
  LineEditor editor;
  editor.start_row = console.state.cursor_row;
  editor.start_column = console.state.cursor_column;
  editor.next_row = std::min(editor.start_row + 1, kRows);
  return editor;
}

void TypeCharacters(Console& console, LineEditor& editor, std::string_view characters) {
  if (characters.empty()) return;
  if (!Fits(editor, characters.size())) {
    console.display.Bell();
    return;
  }
  const std::size_t from = editor.position;
  for (char c : characters) PutInLine(editor, c);
  Redraw(console, editor, from);
}

EditStep EditKey(Console& console, LineEditor& editor, Key key) {
  if (key.code != 0) return EditCharacterKey(console, editor, key.code);
  return EditExtendedKey(console, editor, key.scan);
}

Task<std::string> EditLine(Console& console) {
  LineEditor editor = BeginLine(console);
  const bool redirected = !console.keys.typed;
  Key held{};  // taken while gathering typed-ahead characters, not yet used
  bool holding = false;
  for (;;) {
    std::optional<Key> next{held};
    if (!holding) next = co_await NextEntryKey(console, editor);
    holding = false;
    if (!next) {
      LeaveAtEnd(console, editor);
      co_await EndWith(RunTimeFailure{RunTimeError::InputPastEndOfFile, kLineEntryLocation});
      co_return std::string{};
    }
    Key key = *next;
    if (redirected) {
      key = RedirectedKey(key);  // every byte a key of its own
    } else if (IsTypingKey(key) && !console.keys.keys.empty()) {
      holding = TypeTypedAhead(console, editor, key, held);
      continue;
    }
    switch (EditKey(console, editor, key)) {
      case EditStep::Editing:
        break;
      case EditStep::Entered:
        console.state.cursor_visible = false;
        co_return editor.line;
      case EditStep::Break:
        co_await EndWith(BreakRequested{});
        co_return std::string{};
    }
  }
}

}  // namespace emecalc

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key.h"

namespace emecalc {

inline constexpr std::size_t kMaxLineLength = 255;

// Characters typed ahead are taken together, at most this many at a time.
inline constexpr std::size_t kTypedAheadGroup = 16;

// The one entry in progress: the line, the edit position, the mode, and where the line stands
// on the screen. The rows move up when the screen scrolls under the line.
struct LineEditor {
  std::string line;          // at most kMaxLineLength characters
  std::size_t position = 0;  // edit position, 0 to line.size()
  bool insert_mode = false;  // off at the start of every entry
  int start_row = 1;         // row of the line's first character
  int start_column = 1;      // column of the line's first character
  int next_row = 2;          // row of the line's second screen row; the screen scrolls when the
                             // line grows onto it while it lies below row 24
  std::size_t drawn = 0;     // characters of the line the screen shows, blanked when it shrinks
};

enum class EditStep {
  Editing,  // the key was taken; the entry goes on
  Entered,  // Enter: the line is complete
  Break,    // Ctrl-C or Ctrl-Break: the entry ends without a line, the cursor after the text
};

// Starts an entry at the cursor; past the right edge it starts in column 1 of the next row.
LineEditor BeginLine(Console& console);

// One key of the line editor: edits the line, redraws what changed and puts the cursor at the
// edit position.
EditStep EditKey(Console& console, LineEditor& editor, Key key);

// Types characters at the edit position as one group: all of them, or, when they would make
// the line longer than kMaxLineLength, none and one beep.
void TypeCharacters(Console& console, LineEditor& editor, std::string_view characters);

// True for the keys that type their own code into the line.
bool IsTypingKey(Key key);

// Takes one line from the keyboard with the line editor, echoing it from the cursor, until
// Enter. Ctrl-C or Ctrl-Break end the program (BreakRequested) with the cursor after the typed
// text; the end of redirected input ends it with "Input past end of file" likewise.
Task<std::string> EditLine(Console& console);

}  // namespace emecalc

#include "console/program_end.h"

#include "console/screen_output.h"

namespace emecalc {

int EndProgram(Console& console, int status) {
  ConsoleState& state = console.state;
  if (state.key_label_line_shown) {
    state.key_label_line_shown = false;
    DrawKeyLabelLine(console);
  }
  // The cursor as the program found it: shown, a thin underline, where the last output left it.
  state.cursor_visible = true;
  state.cursor_shape = CursorShape::Underline;
  console.display.Present(state);
  console.display.End(state);
  return status;
}

}  // namespace emecalc

#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "console/display.h"
#include "system/byte_input.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_hold.h"
#include "terminal/terminal_reader.h"

namespace emecalc {

// The real terminal behind the console, in one of four arrangements by what standard input
// and output are: the keys from the terminal's keyboard or from redirected standard input, the
// screen drawn on the terminal with terminfo's sequences or written as a text transcript.
struct Terminal {
  std::shared_ptr<TerminalHold> hold;      // none when neither is the terminal
  std::unique_ptr<Display> display;        // the terminal's display, or the transcript
  TerminalDisplay* drawn = nullptr;        // the display, when the screen is drawn
  std::optional<TerminalReader> keyboard;  // when the keys come from the terminal
  ByteInput input;                         // redirected standard input otherwise
};

// Takes the terminal over. On failure (an unknown or unusable terminal type) writes a
// one-line message on standard error and returns nothing, leaving the terminal untouched.
std::optional<Terminal> OpenTerminal();

}  // namespace emecalc

#pragma once

#include <memory>
#include <optional>

#include "console/display.h"
#include "console/key_source.h"

namespace emecalc {

// The real terminal behind the console: keys from the keyboard or redirected standard input,
// the screen drawn on the terminal with terminfo's sequences, or a text transcript when
// standard output is redirected.
struct Terminal {
  std::unique_ptr<KeySource> keys;
  std::unique_ptr<Display> display;
};

// Takes the terminal over. On failure (an unknown or unusable terminal type) writes a
// one-line message on standard error and returns nothing, leaving the terminal untouched.
std::optional<Terminal> OpenTerminal();

}  // namespace emecalc

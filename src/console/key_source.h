#pragma once

#include <optional>

#include "console/key.h"

namespace emecalc {

// Where the console's keys come from: the terminal's keyboard, redirected standard input, or a
// test's script. Only the console calls it.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // True when a key has been typed and not yet taken. Never blocks.
  virtual bool KeyWaiting() = 0;
  // Blocks, without using the processor, until a key arrives, and takes it.
  // Returns nothing when the input has ended.
  virtual std::optional<Key> NextKey() = 0;
  // Drops every key typed ahead and not yet taken.
  virtual void DiscardTypedAhead() = 0;
  // True for the interactive keyboard, false when standard input is redirected.
  virtual bool IsConsole() const = 0;
};

}  // namespace emecalc

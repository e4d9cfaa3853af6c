#pragma once

// A console on scripted keys and a recording display, for the console's own tests.

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "support/scripted_console.h"

namespace emecalc::testing {

struct TestConsole {
  explicit TestConsole(bool keys_are_console = true) : keys(keys_are_console) {
    keys.Attach(console);
  }
  // Runs a step of the console on the scripted keys (Drive).
  template <typename T>
  T Run(Task<T> task) {
    return Drive(console, keys, std::move(task), &pauses);
  }
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console{{}, {}, display};
  std::vector<std::chrono::milliseconds> pauses;  // the timed pauses, in turn
};

// Character keys, one per byte.
inline std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(CharacterKey(static_cast<std::uint8_t>(c)));
  return keys;
}

// Fills a row with one character in the attribute 0x07, to see which cells are written.
inline void FillRow(ConsoleState& state, int row, char character) {
  state.screen[static_cast<std::size_t>(row - 1)].fill(
      Cell{static_cast<std::uint8_t>(character), 0x07});
}

}  // namespace emecalc::testing

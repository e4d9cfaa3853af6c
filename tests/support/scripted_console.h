#pragma once

// A console without a terminal: keys from a script, the screen read back from the model.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key.h"

namespace emecalc::testing {

// Keys arrive in batches. The keys of the current batch are "typed ahead": KeyWaiting is true
// for them and DiscardTypedAhead drops them. When the batch is used up, NextKey brings in the
// next one, as if the user typed it while the program waited. After the last batch the input
// has ended.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(bool is_console = true) : is_console_(is_console) {}

  // Adds a batch of keys that arrives only when the program waits for it.
  ScriptedKeys& Later(const std::vector<Key>& keys) {
    batches_.emplace_back(keys.begin(), keys.end());
    return *this;
  }
  // Adds a batch of character keys, one per byte of text.
  ScriptedKeys& Later(const std::string& text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(CharacterKey(static_cast<std::uint8_t>(c)));
    return Later(keys);
  }
  // Adds keys to the batch already typed ahead (before the program looks at the keyboard).
  ScriptedKeys& Now(const std::string& text) {
    for (char c : text) current_.push_back(CharacterKey(static_cast<std::uint8_t>(c)));
    return *this;
  }
  ScriptedKeys& Now(const std::vector<Key>& keys) {
    current_.insert(current_.end(), keys.begin(), keys.end());
    return *this;
  }

  bool KeyWaiting() override { return !current_.empty(); }
  std::optional<Key> NextKey() override {
    ++waits_;
    while (current_.empty()) {
      if (batches_.empty()) return std::nullopt;
      current_ = std::move(batches_.front());
      batches_.pop_front();
    }
    Key key = current_.front();
    current_.pop_front();
    return key;
  }
  void DiscardTypedAhead() override {
    discarded_ += static_cast<int>(current_.size());
    current_.clear();
  }
  bool IsConsole() const override { return is_console_; }

  int discarded() const { return discarded_; }
  int waits() const { return waits_; }
  bool exhausted() const { return current_.empty() && batches_.empty(); }

 private:
  bool is_console_;
  std::deque<Key> current_;
  std::deque<std::deque<Key>> batches_;
  int waits_ = 0;
  int discarded_ = 0;
};

// The cursor as one Present call showed it.
struct PresentedCursor {
  bool visible;
  CursorShape shape;
  int row;
  int column;
};

// Records what the console asks of its display.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(bool is_console = true) : is_console_(is_console) {}
  void Present(const ConsoleState& state) override {
    ++presents;
    last_presented = state;
    presented_cursors.push_back(
        {state.cursor_visible, state.cursor_shape, state.cursor_row, state.cursor_column});
  }
  void Bell() override { ++bells; }
  void BeforeClear(const ConsoleState& state) override { cleared_screens.push_back(state.screen); }
  bool IsConsole() const override { return is_console_; }
  void End(const ConsoleState& state) override {
    ++ends;
    at_end = state;
  }

  int presents = 0;
  int bells = 0;
  int ends = 0;
  ConsoleState last_presented{};
  ConsoleState at_end{};
  std::vector<Screen> cleared_screens;
  std::vector<PresentedCursor> presented_cursors;

 private:
  bool is_console_;
};

// The text of a row from a column, for a length (row and column from 1).
inline std::string RowText(const ConsoleState& state, int row, int column = 1, int length = -1) {
  std::string text;
  const auto& cells = state.screen[static_cast<std::size_t>(row - 1)];
  int end = length < 0 ? kColumns : column - 1 + length;
  for (int c = column - 1; c < end && c < kColumns; ++c)
    text.push_back(static_cast<char>(cells[static_cast<std::size_t>(c)].character));
  return text;
}

// A row's text without trailing blanks.
inline std::string TrimmedRow(const ConsoleState& state, int row) {
  std::string text = RowText(state, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

inline std::uint8_t AttributeAt(const ConsoleState& state, int row, int column) {
  return state.screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]
      .attribute;
}

}  // namespace emecalc::testing

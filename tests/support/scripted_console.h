#pragma once

// A console without a terminal: keys from a script, the screen read back from the model.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "console/keyboard.h"

namespace emecalc::testing {

// Keys arrive in batches. The keys of the current batch are "typed ahead": they stand in the
// console's queue, where DiscardTypedAhead drops them. When the batch is used up and the
// program waits for a key, the next one comes in (Drive), as if the user typed it while the
// program waited. After the last batch the input has ended.
class ScriptedKeys {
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
    for (char c : text) now_.push_back(CharacterKey(static_cast<std::uint8_t>(c)));
    return *this;
  }
  ScriptedKeys& Now(const std::vector<Key>& keys) {
    now_.insert(now_.end(), keys.begin(), keys.end());
    return *this;
  }

  // Puts the keys typed ahead into the console's queue, and marks the keys as typed or not.
  void Attach(Console& console) {
    queue_ = &console.keys;
    queue_->typed = is_console_;
    queue_->keys.insert(queue_->keys.end(), now_.begin(), now_.end());
    now_.clear();
  }
  // The program waits for a key and none is queued: the next batch, or the end of the input.
  void Arrive() {
    ++waits_;
    while (queue_->keys.empty() && !batches_.empty()) {
      queue_->keys.insert(queue_->keys.end(), batches_.front().begin(), batches_.front().end());
      batches_.pop_front();
    }
    if (queue_->keys.empty()) queue_->ended = true;
  }

  bool IsConsole() const { return is_console_; }
  int discarded() const { return queue_ == nullptr ? 0 : static_cast<int>(queue_->dropped); }
  int waits() const { return waits_; }
  bool exhausted() const {
    return batches_.empty() && now_.empty() && (queue_ == nullptr || queue_->keys.empty());
  }

 private:
  bool is_console_;
  KeyQueue* queue_ = nullptr;
  std::deque<Key> now_;
  std::deque<std::deque<Key>> batches_;
  int waits_ = 0;
};

// A step of the program, run as a front-end's loop runs it, on scripted keys: presents the
// screen each time it waits, brings in the next batch when it waits for a key and none is
// queued, and ends each timed pause at once (noting it in pauses). Returns what the step
// returned; a step that ended instead throws its ending (ProgramEnd, BreakRequested,
// RunTimeFailure), so that a test can expect it.
template <typename T>
T Drive(Console& console, ScriptedKeys& keys, Task<T> task,
        std::vector<std::chrono::milliseconds>* pauses = nullptr) {
  keys.Attach(console);
  task.Start();
  while (!task.Over()) {
    console.display.Present(console.state);
    if (console.wait.what == Awaiting::Pause) {
      if (pauses != nullptr) pauses->push_back(console.wait.pause);
    } else if (console.keys.keys.empty() && !console.keys.ended) {
      keys.Arrive();
    }
    ResumeWait(console);
  }
  if (const std::optional<Ending>& ending = task.EndingOf())
    std::visit([](const auto& end) { throw end; }, *ending);
  return task.Result();
}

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
  bool ShowsScreen() const override { return is_console_; }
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

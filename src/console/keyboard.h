#pragma once

#include <chrono>
#include <optional>

#include "console/console.h"
#include "console/coroutine.h"

namespace emecalc {

// co_await NextKey(console): the oldest queued key, at once when there is one, else once the
// front-end's loop has queued one. Nothing when the input has ended and no key is left.
class NextKey {
 public:
  explicit NextKey(Console& console) : console_(console) {}
  bool await_ready() const noexcept { return !console_.keys.keys.empty() || console_.keys.ended; }
  template <typename Waiting>
  void await_suspend(coroutine::coroutine_handle<Waiting> task) noexcept {
    console_.wait = {Awaiting::Key, {}, &task.promise()};
  }
  std::optional<Key> await_resume() noexcept { return TakeQueuedKey(console_.keys); }

 private:
  Console& console_;
};

// co_await TimedPause(console, duration): waits for a fixed time; keys typed meanwhile queue up.
class TimedPause {
 public:
  TimedPause(Console& console, std::chrono::milliseconds duration)
      : console_(console), duration_(duration) {}
  bool await_ready() const noexcept { return false; }
  template <typename Waiting>
  void await_suspend(coroutine::coroutine_handle<Waiting> task) noexcept {
    console_.wait = {Awaiting::Pause, duration_, &task.promise()};
  }
  void await_resume() const noexcept {}

 private:
  Console& console_;
  std::chrono::milliseconds duration_;
};

// True for the scan codes of the extended keys that end a pause (F1 to F12 with their
// Shift, Ctrl and Alt forms, Alt with a letter or a top-row key, the cursor and editing keys,
// Shift-Tab, Ctrl-PrtSc, Ctrl-2).
bool IsKnownExtendedKey(std::uint8_t scan);

// True for a key that ends a pause: every character key but code 253, and the known extended
// keys; Ctrl-Break and the other extended keys are dropped there.
bool EndsAPause(Key key);

// The pause of a screen: waits, without spinning, for one key that ends it (EndsAPause), and
// takes it; keys typed beyond it stay queued. With redirected input every byte ends it. The end
// of the input is the program's normal end.
Task<> AwaitPauseKey(Console& console);

// True when both standard input and standard output are the console (neither redirected).
bool IsInteractive(const Console& console);

// Drops every key typed ahead and not yet read.
void DiscardTypedAhead(Console& console);

// Waits, without spinning, for any one key at all and drops it; the end of the input ends the
// wait as well.
Task<> AwaitAnyKey(Console& console);

}  // namespace emecalc

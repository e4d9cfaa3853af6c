#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/key.h"

namespace emecalc {

// The keys that have arrived for the console and are not yet taken, in the order they came.
// The front-end's loop puts them here (from the keyboard, from redirected standard input, from
// the page, from a test's script); the console takes them and never waits here.
struct KeyQueue {
  std::deque<Key> keys;
  bool typed = true;        // typed at a keyboard; false: the bytes of redirected input
  bool ended = false;       // the input has ended: no key comes after those queued
  std::size_t dropped = 0;  // keys dropped as typed ahead (DiscardTypedAhead), from the start
};

// The oldest key, taken from the queue; nothing when none is queued.
inline std::optional<Key> TakeQueuedKey(KeyQueue& queue) {
  if (queue.keys.empty()) return std::nullopt;
  const Key key = queue.keys.front();
  queue.keys.pop_front();
  return key;
}

}  // namespace emecalc

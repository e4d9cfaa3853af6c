#pragma once

#include <deque>
#include <optional>
#include <unordered_map>

#include "console/key.h"

namespace emecalc {

// One reading of the terminal's keyboard: a character, or the code of a key sequence of the
// terminal description that its bytes matched.
struct Reading {
  bool is_key = false;  // value is the code of a key sequence, not a character
  char32_t value = 0;
};

// Where the decoder's readings come from: the terminal, or a test's script.
class ReadingSource {
 public:
  virtual ~ReadingSource() = default;
  // The next reading, if one is there now. Never waits.
  virtual std::optional<Reading> Read() = 0;
};

// The PC key of each key code of the terminal's key sequences.
using KeyCodes = std::unordered_map<int, Key>;

// What the decoder made of the readings it took.
struct DecodedKeys {
  std::deque<Key> keys;
  int unshown_characters = 0;  // characters the screen cannot hold, each answered with a beep
};

// Takes every reading that is there and turns it into PC keys:
// - a key code becomes its PC key (codes without one are dropped);
// - a character becomes its PC key (KeyForTypedCharacter);
// - an Esc begins a sequence of its own; no reading is lost in one: a reading that cannot
//   continue the sequence ends it and is then decoded by itself. Before a function key the
//   Esc makes it Alt with that key; before a character that begins no control sequence
//   (Esc [ or Esc O) it is the Esc key, and the character follows as a key of its own.
// Returns false when there was no reading at all.
bool DecodeWaitingReadings(ReadingSource& source, const KeyCodes& codes, DecodedKeys& decoded);

}  // namespace emecalc

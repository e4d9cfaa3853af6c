#pragma once

// Random but reproducible streams of what a user, a terminal or line noise can send to the
// program: printable bytes, control codes, the escape sequences of the keys the program knows,
// unknown and cut-off escape sequences, UTF-8 characters (and broken ones), and bursts of all
// of these typed at once.

#include <vterm.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace emecalc::robustness {

// A small wrapper over a seeded engine whose results are the same on every platform: the
// standard fixes mt19937_64's output, while its distributions are left to the library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // A whole number from 0 to n - 1.
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int chance) { return Below(100) < chance; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  std::mt19937_64 engine_;
};

// One step of a stream.
struct StreamPiece {
  enum class Kind {
    Bytes,  // bytes written to the terminal as they are
    Key,    // a key as the emulator sends it in its current modes
    Pause,  // nothing typed for a while, so that the program catches up
  };
  Kind kind = Kind::Bytes;
  std::string bytes;
  VTermKey key = VTERM_KEY_NONE;
  VTermModifier modifiers = VTERM_MOD_NONE;
  int pause_ms = 0;
};

// What a stream is made of.
enum class StreamMix {
  Anything,  // every kind of piece, Ctrl-C among the control codes
  NoBreak,   // the same without Ctrl-C, so that the stream is not cut short by the break
  Dialogue,  // mostly numbers, Enter and editing keys, y for another run, never Ctrl-C: such
             // a stream gets through whole runs of the dialogue
};

// A stream of about `pieces` pieces. With bytes_only, keys are written as the escape sequences
// of an xterm instead of being sent through the emulator (for redirected input).
std::vector<StreamPiece> MakeKeyStream(Random& random, StreamMix mix, int pieces,
                                       bool bytes_only = false);

// The stream as readable text, for the message of a failed check.
std::string Describe(const std::vector<StreamPiece>& stream);

}  // namespace emecalc::robustness

#pragma once

#include <cstdint>
#include <optional>

#include "console/key_source.h"

namespace emecalc {

// The node entry's keys: every byte of standard input is one key with that code, read one at
// a time as the program asks for it, but for the line feed of a carriage return and line feed.
class InputBytes : public KeySource {
 public:
  explicit InputBytes(int fd) : fd_(fd) {}

  // Input that is not the keyboard is never typed ahead: the console reads it byte by byte
  // through NextKey alone.
  bool KeyWaiting() override { return false; }
  std::optional<Key> NextKey() override;
  void DiscardTypedAhead() override {}
  bool IsConsole() const override { return false; }

 private:
  int fd_;
  bool ended_ = false;
  bool after_carriage_return_ = false;  // the last byte read was a carriage return
};

}  // namespace emecalc

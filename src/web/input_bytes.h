#pragma once

#include <optional>

#include "console/key_source.h"
#include "system/byte_input.h"

namespace emecalc {

// The node entry's keys: every byte of standard input is one key with that code, read one at
// a time as the program asks for it (ReadInputByte, which drops the line feed of a DOS line
// end). As for the native program, a SIGINT is a Ctrl-Break and SIGTERM and SIGHUP end it.
class InputBytes : public KeySource {
 public:
  explicit InputBytes(int fd) { input_.fd = fd; }

  // Input that is not the keyboard is never typed ahead: the console reads it byte by byte
  // through NextKey alone.
  bool KeyWaiting() override { return false; }
  std::optional<Key> NextKey() override;
  void DiscardTypedAhead() override {}
  bool IsConsole() const override { return false; }

 private:
  ByteInput input_;
  int pending_breaks_ = 0;  // SIGINTs not yet taken as Ctrl-Break
};

}  // namespace emecalc

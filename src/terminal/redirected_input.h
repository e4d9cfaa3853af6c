#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/key_source.h"
#include "system/byte_input.h"

namespace emecalc {

// Keys from a standard input that is not the terminal: every byte is one key with that code,
// read one at a time as the program asks for it (ReadInputByte, which drops the line feed of a
// DOS line end), waiting when a pipe has nothing yet. A SIGINT arriving from outside is a
// Ctrl-Break; SIGTERM and SIGHUP end the program.
class RedirectedInput : public KeySource {
 public:
  // on_resize runs when the terminal that shows the screen was resized while waiting.
  RedirectedInput(int fd, std::function<void()> on_resize);

  bool KeyWaiting() override;
  std::optional<Key> NextKey() override;
  // Bytes of a file or pipe are never typed ahead of the program: nothing to drop.
  void DiscardTypedAhead() override {}
  bool IsConsole() const override { return false; }

 private:
  ByteInput input_;
  std::function<void()> on_resize_;
  std::optional<std::uint8_t> next_byte_;
  int pending_breaks_ = 0;
};

}  // namespace emecalc

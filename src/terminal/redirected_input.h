#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/key_source.h"

namespace emecalc {

// Keys from a standard input that is not the terminal: every byte is one key with that code,
// read one at a time as the program asks for it, waiting when a pipe has nothing yet. A line
// feed right after a carriage return (a DOS line end) is dropped here, so that Unix, DOS and
// old Mac line ends all give one key per line end. A SIGINT arriving from outside is a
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
  void ReadOneByte();

  int fd_;
  std::function<void()> on_resize_;
  std::optional<std::uint8_t> next_byte_;
  bool after_carriage_return_ = false;  // the last byte read was a carriage return
  int pending_breaks_ = 0;
  bool ended_ = false;
};

}  // namespace emecalc

#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "console/key_source.h"
#include "terminal/terminal_reader.h"
#include "terminal/terminal_screen.h"

namespace emecalc {

// The terminal's keyboard, decoded into PC keys. Keys read from the terminal wait in a queue
// until the console takes them. A terminal that goes away is a hang-up, whether its SIGHUP
// has arrived yet or not.
class TerminalKeyboard : public KeySource {
 public:
  TerminalKeyboard(std::shared_ptr<TerminalScreen> screen, TerminalReader reader,
                   std::function<void()> on_resize)
      : screen_(std::move(screen)), reader_(std::move(reader)), on_resize_(std::move(on_resize)) {}

  bool KeyWaiting() override;

  std::optional<Key> NextKey() override;

  void DiscardTypedAhead() override;

  bool IsConsole() const override { return true; }

 private:
  void TakeSignals();

  // Decodes whatever the terminal has sent.
  void ReadWaitingKeys();

  std::shared_ptr<TerminalScreen> screen_;
  TerminalReader reader_;
  std::function<void()> on_resize_;
  std::deque<Key> queue_;
};

}  // namespace emecalc

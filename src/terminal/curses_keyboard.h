#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "console/key_source.h"
#include "terminal/curses_screen.h"

namespace emecalc {

// The terminal's keyboard, decoded into PC keys. Keys read from the terminal wait in a queue
// until the console takes them.
class CursesKeyboard : public KeySource {
 public:
  CursesKeyboard(std::shared_ptr<CursesScreen> screen, std::function<void()> on_resize)
      : screen_(std::move(screen)), on_resize_(std::move(on_resize)) {}

  bool KeyWaiting() override;

  std::optional<Key> NextKey() override;

  void DiscardTypedAhead() override;

  bool IsConsole() const override { return true; }

 private:
  void TakeSignals();

  // Decodes whatever the terminal has sent; false when there was nothing at all.
  bool ReadWaitingKeys();

  std::shared_ptr<CursesScreen> screen_;
  std::function<void()> on_resize_;
  static constexpr int kFailedReadsBeforeEnd = 100;

  std::deque<Key> queue_;
  bool ended_ = false;
  int failed_reads_ = 0;
};

}  // namespace emecalc

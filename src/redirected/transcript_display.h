#pragma once

#include <functional>

#include "console/display.h"

namespace emecalc {

// The display when standard output is not the terminal: plain UTF-8 text, no escape
// sequences. The screen is written each time it is about to be cleared and once at the end.
// A write that fails ends the program at once (EndOnWriteFailure), after handing back the
// terminal the keys come from.
class TranscriptDisplay : public Display {
 public:
  // bell sounds the bell of the terminal the keys come from, if any; after_end runs once the
  // last screen has been written (it hands the rest of the terminal back).
  TranscriptDisplay(int fd, std::function<void()> bell, std::function<void()> after_end);

  void Present(const ConsoleState&) override {}
  void Bell() override;
  void BeforeClear(const ConsoleState& state) override;
  bool ShowsScreen() const override { return false; }
  void End(const ConsoleState& state) override;

 private:
  void Write(const Screen& screen);
  void HandBack();

  int fd_;
  std::function<void()> bell_;
  std::function<void()> after_end_;
  bool ended_ = false;
};

}  // namespace emecalc

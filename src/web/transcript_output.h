#pragma once

#include "console/display.h"

namespace emecalc {

// The node entry's screen: the text transcript on standard output, each screen written when
// it is about to be cleared and the last one at the end, as the program writes it when its
// output is redirected. A write that fails ends the program as the native one ends
// (WriteTranscriptBytes).
class TranscriptOutput : public Display {
 public:
  explicit TranscriptOutput(int fd) : fd_(fd) {}

  void Present(const ConsoleState&) override {}
  void Bell() override {}
  void BeforeClear(const ConsoleState& state) override;
  bool IsConsole() const override { return false; }
  void End(const ConsoleState& state) override;

 private:
  void Write(const Screen& screen) const;

  int fd_;
  bool ended_ = false;
};

}  // namespace emecalc

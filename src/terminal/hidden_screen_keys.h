#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "console/key_source.h"

namespace emecalc {

// The keyboard while the screen may be hidden behind the notice of a too small terminal.
// A key typed while the notice shows never reaches the dialogue, which the user cannot see:
// it is dropped with a beep, so that the user hears that typing does nothing. Ctrl-C (and
// the Ctrl-Break of a SIGINT) still gets through, as a Ctrl-Break: it breaks into a line
// entry and ends the pause after a report, as it always does, but at a key pause it types
// nothing that could move the dialogue on unseen.
class HiddenScreenKeys : public KeySource {
 public:
  HiddenScreenKeys(std::unique_ptr<KeySource> keys, std::function<bool()> screen_hidden,
                   std::function<void()> bell)
      : keys_(std::move(keys)), screen_hidden_(std::move(screen_hidden)), bell_(std::move(bell)) {}

  bool KeyWaiting() override;
  std::optional<Key> NextKey() override;
  void DiscardTypedAhead() override;
  bool IsConsole() const override { return keys_->IsConsole(); }

 private:
  // The key as the dialogue gets it, or nothing when it is dropped.
  std::optional<Key> Admitted(Key key);

  std::unique_ptr<KeySource> keys_;
  std::function<bool()> screen_hidden_;
  std::function<void()> bell_;
  std::optional<Key> waiting_;  // a key taken to look at it and not yet given out
};

}  // namespace emecalc

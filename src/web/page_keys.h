#pragma once

#include "console/key_source.h"

namespace emecalc {

// Keys from the web page's keyboard events, on-screen keyboard and pastes, in the order the
// page queued them. A wait for a key hands the page back to the browser until the next key
// arrives; nothing runs meanwhile.
class PageKeys : public KeySource {
 public:
  bool KeyWaiting() override;
  std::optional<Key> NextKey() override;
  void DiscardTypedAhead() override;
  bool IsConsole() const override { return true; }
};

}  // namespace emecalc

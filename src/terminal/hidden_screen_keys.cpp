/*
 * Filters another key source by whether the screen is hidden when a key is looked at. KeyWaiting
 * must take a key to judge it, so an admitted one is parked in waiting_, which NextKey hands out
 * first.
 */
#include "terminal/hidden_screen_keys.h"

namespace emecalc {

bool HiddenScreenKeys::KeyWaiting() {
  while (!waiting_ && keys_->KeyWaiting()) {
    // The key stays in the source, so NextKey checks again whether the screen is hidden.
    if (!screen_hidden_()) return true;
    const std::optional<Key> key = keys_->NextKey();
    if (!key) return true;  // the end of the input is NextKey's to tell
    waiting_ = Admitted(*key);
  }
  return waiting_.has_value();
}

std::optional<Key> HiddenScreenKeys::NextKey() {
  if (waiting_) {
    const Key key = *waiting_;
    waiting_.reset();
    return key;
  }
  for (;;) {
    const std::optional<Key> key = keys_->NextKey();
    if (!key) return std::nullopt;
    if (!screen_hidden_()) return key;
    if (auto admitted = Admitted(*key)) return admitted;
  }
}

void HiddenScreenKeys::DiscardTypedAhead() {
  waiting_.reset();
  keys_->DiscardTypedAhead();
}

std::optional<Key> HiddenScreenKeys::Admitted(Key key) {
  if (key == CharacterKey(code::kCtrlC) || key == kCtrlBreak) return kCtrlBreak;
  bell_();
  return std::nullopt;
}

}  // namespace emecalc

#include "terminal/curses_keyboard.h"

#include <unistd.h>

#include <utility>

#include "system/signals.h"
#include "terminal/escape_decoder.h"

namespace emecalc {

bool CursesKeyboard::KeyWaiting() {
  if (TerminationArrived()) return true;  // NextKey raises it at once
  TakeSignals();
  if (queue_.empty()) ReadWaitingKeys();
  return !queue_.empty();
}

std::optional<Key> CursesKeyboard::NextKey() {
  for (;;) {
    TakeSignals();
    if (queue_.empty() && !ended_) ReadWaitingKeys();
    if (!queue_.empty()) {
      Key key = queue_.front();
      queue_.pop_front();
      return key;
    }
    if (ended_) return std::nullopt;
    switch (WaitForInput(STDIN_FILENO, -1)) {
      case InputWait::Closed:
        if (!ReadWaitingKeys()) ended_ = true;  // the terminal has gone
        break;
      case InputWait::Ready:
        // Input that is ready but never gives a reading is a terminal that fails: end
        // rather than wait on it for ever.
        if (ReadWaitingKeys()) {
          failed_reads_ = 0;
        } else if (++failed_reads_ > kFailedReadsBeforeEnd) {
          ended_ = true;
        }
        break;
      case InputWait::NotYet:
        break;
    }
  }
}

void CursesKeyboard::DiscardTypedAhead() {
  ReadWaitingKeys();
  queue_.clear();
}

void CursesKeyboard::TakeSignals() {
  for (int breaks = TakeSignalsForKeys(on_resize_); breaks > 0; --breaks)
    queue_.push_back(kCtrlBreak);
}

bool CursesKeyboard::ReadWaitingKeys() {
  DecodedKeys decoded;
  const bool read_any = DecodeWaitingReadings(*screen_, screen_->key_codes(), decoded);
  queue_.insert(queue_.end(), decoded.keys.begin(), decoded.keys.end());
  for (int i = 0; i < decoded.unshown_characters; ++i) screen_->Bell();  // not on the screen
  return read_any;
}

}  // namespace emecalc

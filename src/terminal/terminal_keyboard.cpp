#include "terminal/terminal_keyboard.h"

#include <utility>

#include "system/signals.h"
#include "terminal/escape_decoder.h"

namespace emecalc {

bool TerminalKeyboard::KeyWaiting() {
  if (TerminationArrived()) return true;  // NextKey raises it at once
  TakeSignals();
  if (queue_.empty()) ReadWaitingKeys();
  if (queue_.empty() && reader_.ended() && NoteHangUp()) return true;
  return !queue_.empty();
}

std::optional<Key> TerminalKeyboard::NextKey() {
  for (;;) {
    TakeSignals();
    if (queue_.empty()) ReadWaitingKeys();
    if (!queue_.empty()) {
      Key key = queue_.front();
      queue_.pop_front();
      return key;
    }
    if (reader_.ended()) {
      if (NoteHangUp()) continue;  // ends the program at the next look at the signals
      return std::nullopt;         // under nohup: the end of the input
    }
    WaitForInput(reader_.fd(), -1);
  }
}

void TerminalKeyboard::DiscardTypedAhead() {
  ReadWaitingKeys();
  queue_.clear();
}

void TerminalKeyboard::TakeSignals() {
  for (int breaks = TakeSignalsForKeys(on_resize_); breaks > 0; --breaks)
    queue_.push_back(kCtrlBreak);
}

void TerminalKeyboard::ReadWaitingKeys() {
  DecodedKeys decoded;
  DecodeWaitingReadings(reader_, reader_.key_codes(), decoded);
  queue_.insert(queue_.end(), decoded.keys.begin(), decoded.keys.end());
  for (int i = 0; i < decoded.unshown_characters; ++i) screen_->Bell();  // not on the screen
}

}  // namespace emecalc

#include "terminal/curses_keyboard.h"

#include <unistd.h>

#include <utility>

#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"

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
  bool read_any = false;
  while (auto reading = screen_->Read()) {
    read_any = true;
    Decode(*reading);
  }
  return read_any;
}

void CursesKeyboard::Decode(const Reading& reading) {
  if (reading.is_key) {
    if (auto key = screen_->KeyFor(reading.value)) queue_.push_back(*key);
    return;
  }
  if (reading.value == 27) {
    DecodeAfterEscape();
    return;
  }
  if (auto key = KeyForTypedCharacter(reading.value)) {
    queue_.push_back(*key);
  } else {
    screen_->Bell();  // a character the screen cannot hold
  }
}

void CursesKeyboard::DecodeAfterEscape() {
  auto next = screen_->Read();
  while (next && !next->is_key && next->value == 27) {  // Esc, then Esc again
    queue_.push_back(CharacterKey(27));
    next = screen_->Read();
  }
  if (!next) {
    queue_.push_back(CharacterKey(27));
    return;
  }
  if (next->is_key) {
    const auto key = screen_->KeyFor(next->value);
    if (auto with_alt = key ? WithAlt(*key) : std::nullopt) {
      queue_.push_back(*with_alt);
      return;
    }
    queue_.push_back(CharacterKey(27));
    if (key) queue_.push_back(*key);
    return;
  }
  // A character that begins none of the terminal's key sequences was typed after the Esc,
  // however soon (a terminal multiplexer holds an Esc back and sends it with the next key).
  if (!screen_->BeginsKeySequence(next->value)) {
    queue_.push_back(CharacterKey(27));
    Decode(*next);
    return;
  }
  if (next->value == '[') {
    SkipControlSequence();
    return;
  }
  if (next->value == 'O') {
    if (auto final_byte = screen_->Read(); final_byte && !final_byte->is_key) return;
  }
  if (auto key = AltKeyFor(next->value)) queue_.push_back(*key);
}

void CursesKeyboard::SkipControlSequence() {
  while (auto reading = screen_->Read()) {
    if (reading->is_key) return;
    if (reading->value < 0x20 || reading->value > 0x3F) return;
  }
}

}  // namespace emecalc

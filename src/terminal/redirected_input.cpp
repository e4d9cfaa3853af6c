#include "terminal/redirected_input.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system/signals.h"

namespace emecalc {
RedirectedInput::RedirectedInput(int fd, std::function<void()> on_resize)
    : fd_(fd), on_resize_(std::move(on_resize)) {}

bool RedirectedInput::KeyWaiting() {
  if (TerminationArrived()) return true;  // NextKey raises it at once
  pending_breaks_ += TakeSignalsForKeys(on_resize_);
  if (pending_breaks_ > 0 || next_byte_) return true;
  if (ended_) return false;
  if (WaitForInput(fd_, 0) != InputWait::NotYet) ReadOneByte();
  return next_byte_.has_value();
}

std::optional<Key> RedirectedInput::NextKey() {
  for (;;) {
    pending_breaks_ += TakeSignalsForKeys(on_resize_);
    if (pending_breaks_ > 0) {
      --pending_breaks_;
      return kCtrlBreak;
    }
    if (next_byte_) {
      const Key key = KeyOfInputByte(*next_byte_);
      next_byte_.reset();
      return key;
    }
    if (ended_) return std::nullopt;
    if (WaitForInput(fd_, -1) != InputWait::NotYet) ReadOneByte();
  }
}

void RedirectedInput::ReadOneByte() {
  std::uint8_t byte = 0;
  ssize_t got = read(fd_, &byte, 1);
  if (got == 1) {
    const bool line_feed_of_a_pair = byte == code::kCtrlJ && after_carriage_return_;
    after_carriage_return_ = byte == code::kEnter;
    if (!line_feed_of_a_pair) next_byte_ = byte;
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

}  // namespace emecalc

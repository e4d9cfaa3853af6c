/*
 * Merges signals and the bytes of a descriptor into one stream of keys: KeyWaiting polls and parks
 * at most one byte in next_byte_, which NextKey later hands out, blocking when there is none.
 */
#include "terminal/redirected_input.h"

#include <utility>

#include "system/signals.h"

namespace emecalc {

RedirectedInput::RedirectedInput(int fd, std::function<void()> on_resize)
    : on_resize_(std::move(on_resize)) {
  input_.fd = fd;
}

bool RedirectedInput::KeyWaiting() {
  if (TerminationArrived()) return true;  // NextKey raises it at once
  pending_breaks_ += TakeSignalsForKeys(on_resize_);
  if (pending_breaks_ > 0 || next_byte_) return true;
  if (input_.ended) return false;
  // The read may still yield no byte, so next_byte_ decides the answer.
  if (HoldsBytes(input_) || WaitForInput(input_.fd, 0) != InputWait::NotYet)
    next_byte_ = ReadInputByte(input_);
  return next_byte_.has_value();
}

std::optional<Key> RedirectedInput::NextKey() {
  for (;;) {
    pending_breaks_ += TakeSignalsForKeys(on_resize_);
    // With two breaks pending and a byte parked, three calls give Ctrl-Break twice, then the
    // byte's key.
    if (pending_breaks_ > 0) {
      --pending_breaks_;
      return kCtrlBreak;
    }
    if (next_byte_) {
      const Key key = KeyOfInputByte(*next_byte_);
      next_byte_.reset();
      return key;
    }
    if (input_.ended) return std::nullopt;
    // After NotYet the loop takes signals again before it waits anew.
    if (HoldsBytes(input_) || WaitForInput(input_.fd, -1) != InputWait::NotYet)
      next_byte_ = ReadInputByte(input_);
  }
}

}  // namespace emecalc

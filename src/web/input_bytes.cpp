/*
 * Answers each request with a pending SIGINT as Ctrl-Break first, then the next input byte, and no
 * key once input has ended.
 */
#include "web/input_bytes.h"

#include "system/signals.h"

namespace emecalc {

std::optional<Key> InputBytes::NextKey() {
  for (;;) {
    pending_breaks_ += TakeSignalsForKeys(nullptr);
    if (pending_breaks_ > 0) {
      --pending_breaks_;
      return kCtrlBreak;
    }
    if (input_.ended) return std::nullopt;
    if (const std::optional<std::uint8_t> byte = ReadInputByte(input_))
      return KeyOfInputByte(*byte);
  }
}

}  // namespace emecalc

/*
 * Moves at most one input byte per call into the key queue, then passes on the end.
 */
#include "redirected/redirected_keys.h"

namespace emecalc {

void ReadRedirectedKey(ByteInput& input, KeyQueue& keys) {
  if (const std::optional<std::uint8_t> byte = ReadInputByte(input))
    keys.keys.push_back(KeyOfInputByte(*byte));
  if (input.ended) keys.ended = true;
}

}  // namespace emecalc

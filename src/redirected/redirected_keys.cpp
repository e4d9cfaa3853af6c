#include "redirected/redirected_keys.h"

namespace emecalc {

void ReadRedirectedKey(ByteInput& input, KeyQueue& keys) {
  if (const std::optional<std::uint8_t> byte = ReadInputByte(input))
    keys.keys.push_back(KeyOfInputByte(*byte));
  if (input.ended) keys.ended = true;
}

std::size_t QueueRedirectedKey(ByteInput& input, KeyQueue& keys, const std::uint8_t* bytes,
                               std::size_t size) {
  for (std::size_t taken = 0; taken < size;) {
    const std::optional<std::uint8_t> byte = AfterLineEnds(input, bytes[taken++]);
    if (!byte) continue;
    keys.keys.push_back(KeyOfInputByte(*byte));
    return taken;
  }
  return size;
}

}  // namespace emecalc

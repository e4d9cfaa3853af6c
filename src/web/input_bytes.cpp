#include "web/input_bytes.h"

namespace emecalc {

std::optional<Key> InputBytes::NextKey() {
  while (!input_.ended) {
    if (const std::optional<std::uint8_t> byte = ReadInputByte(input_))
      return KeyOfInputByte(*byte);
  }
  return std::nullopt;
}

}  // namespace emecalc

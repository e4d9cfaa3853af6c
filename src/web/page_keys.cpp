/*
 * Passes each key request on to the page's script and unpacks its answer.
 */
#include "web/page_keys.h"

#include "web/page_calls.h"

namespace emecalc {

bool PageKeys::KeyWaiting() { return emecalc_page_key_waiting() != 0; }

std::optional<Key> PageKeys::NextKey() {
  const int packed = emecalc_page_next_key();
  // 0x3B00 gives character code 0x00 and scan code 0x3B.
  return Key{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>(packed >> 8)};
}

void PageKeys::DiscardTypedAhead() { emecalc_page_discard_keys(); }

}  // namespace emecalc

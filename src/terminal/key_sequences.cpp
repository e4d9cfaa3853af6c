/*
 * Matches bytes against a list of known sequences, finding the longest they begin with and whether
 * more bytes could complete a longer one.
 */
#include "terminal/key_sequences.h"

#include <algorithm>

namespace emecalc {
namespace {

// Without the cast, a byte above 127 could turn negative and index outside the bitset.
std::size_t FirstByte(std::string_view bytes) { return static_cast<unsigned char>(bytes[0]); }

}  // namespace

void KeySequences::Add(std::string sequence, int code) {
  if (sequence.empty()) return;
  const bool known = std::any_of(sequences_.begin(), sequences_.end(),
                                 [&](const Sequence& s) { return s.bytes == sequence; });
  if (known) return;
  first_bytes_.set(FirstByte(sequence));
  sequences_.push_back({std::move(sequence), code});
}

KeySequences::Match KeySequences::Find(std::string_view bytes) const {
  Match match;
  if (bytes.empty() || !first_bytes_.test(FirstByte(bytes))) return match;
  for (const Sequence& s : sequences_) {
    // With "ab" and "abc" known, "ab" gives length 2 and may_grow; "abx" gives length 2 alone.
    if (s.bytes.size() > bytes.size()) {
      if (s.bytes.starts_with(bytes)) match.may_grow = true;
    } else if (s.bytes.size() > match.length && bytes.starts_with(s.bytes)) {
      match.length = s.bytes.size();
      match.code = s.code;
    }
  }
  return match;
}

}  // namespace emecalc

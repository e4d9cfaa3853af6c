#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace emecalc {

// The key sequences a terminal sends, each with a code of its own, and what the bytes read so
// far make of them.
class KeySequences {
 public:
  // A sequence already known keeps its first code.
  void Add(std::string sequence, int code);

  struct Match {
    std::size_t length = 0;  // bytes of the longest sequence the bytes begin with; 0: none
    int code = 0;            // its code
    bool may_grow = false;   // the bytes are all the start of a longer sequence
  };
  Match Find(std::string_view bytes) const;

  bool empty() const { return sequences_.empty(); }

 private:
  struct Sequence {
    std::string bytes;
    int code;
  };
  std::vector<Sequence> sequences_;
  std::bitset<256> first_bytes_;  // the bytes that begin a sequence
};

}  // namespace emecalc

#pragma once

// Bit patterns for the quick slice of the FormatNumber check: the special values, the places
// where the notation or the rounding changes, and a spread over the whole 32-bit range.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace emecalc::checks {

inline std::uint32_t PatternOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Patterns around the edges: zeros, infinities, not-a-numbers, subnormals, every exponent's
// ends, powers of ten and the seven-digit rounding points 9999999.5 * 10^k.
inline std::vector<std::uint32_t> SpecialPatterns() {
  std::vector<std::uint32_t> patterns;
  auto around = [&](std::uint32_t centre, std::uint32_t reach) {
    for (std::uint32_t d = 0; d <= 2 * reach; ++d) {
      std::uint32_t bits = centre - reach + d;
      patterns.push_back(bits);
      patterns.push_back(bits ^ 0x80000000U);
    }
  };
  for (std::uint32_t sign : {0U, 0x80000000U}) {
    for (std::uint32_t biased = 0; biased < 256; ++biased) {
      for (std::uint32_t fraction : {0x000000U, 0x000001U, 0x000002U, 0x3FFFFFU, 0x400000U,
                                     0x400001U, 0x7FFFFEU, 0x7FFFFFU}) {
        patterns.push_back(sign | biased << 23 | fraction);
      }
    }
  }
  around(0x00000000U, 70000);  // zero and the smallest subnormals
  around(0x00800000U, 4096);   // the subnormal to normal edge
  around(0x7F7FFFFFU, 4096);   // the largest finite values
  for (int decade = -46; decade <= 39; ++decade) {
    long double power = std::pow(10.0L, decade);
    around(PatternOf(static_cast<float>(power)), 64);
    around(PatternOf(static_cast<float>(power * 0.99999995L)), 64);
    around(PatternOf(static_cast<float>(power * 0.999999995L)), 64);
  }
  around(PatternOf(16777216.0f), 2048);
  around(PatternOf(10000000.0f), 2048);
  return patterns;
}

// count patterns spread over all 2^32 by an odd multiplier (a permutation of the range).
inline std::uint32_t SpreadPattern(std::uint32_t index) { return index * 0x9E3779B1U; }

}  // namespace emecalc::checks

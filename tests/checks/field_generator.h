#pragma once

// Typed numeric fields for the differential check of the number reader, made deterministically
// from a seed: decimal numbers of every shape, values at the rounding boundaries of the single
// format, integer forms at the suffix limits, &H, &O and & forms, and plain junk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace emecalc::checks {

// A small, fully defined generator (SplitMix64), so that a seed gives the same fields on
// every platform.
class FieldRandom {
 public:
  explicit FieldRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to bound - 1.
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  char OneOf(std::string_view choices) { return choices[Below(choices.size())]; }

 private:
  std::uint64_t state_;
};

// One typed line and the index of the field in it (its first character, never a space, tab
// or line feed, because line entry skips those before a field).
struct GeneratedField {
  std::string line;
  std::size_t start = 0;
};

GeneratedField GenerateField(std::uint64_t seed);

// All fields of up to max_length characters over an alphabet, in a fixed order, as one
// counter: field number i of CountShortFields(alphabet, max_length).
std::size_t CountShortFields(std::string_view alphabet, std::size_t max_length);
std::string ShortField(std::string_view alphabet, std::size_t index);

// The text with control characters written as \t, \n, \r or \xNN, for messages.
std::string Printable(std::string_view text);

}  // namespace emecalc::checks

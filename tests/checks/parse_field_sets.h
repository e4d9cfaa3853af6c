#pragma once

// The fields of the differential check of ParseNumber: every short field over a small
// alphabet, then generated fields from fixed seeds. The quick slice of the ordinary test run
// takes the beginning of each set; number_parse_differential_test takes them whole.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace emecalc::checks {

// Characters that start, continue or end numbers, and a few that do neither.
inline constexpr std::string_view kShortFieldAlphabet = "019.+-eEdD&hHoO%!#, \t\r7Fx";
inline constexpr std::string_view kLongerFieldAlphabet = "05.-+E&H%!, ";

inline constexpr std::uint64_t kFieldSeed = 0x0E3EC41C00000000ULL;

// Line entry skips spaces, tabs and line feeds before a field, so no field starts with one.
inline bool CanStartField(std::string_view field) {
  return field.empty() || (field[0] != ' ' && field[0] != '\t' && field[0] != '\n');
}

}  // namespace emecalc::checks

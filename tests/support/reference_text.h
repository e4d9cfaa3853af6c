#pragma once

// Expected texts of the command line, worked out by the independent references of
// tests/checks: the reference solver and the reference free-format writer.

#include <bit>
#include <cstdint>
#include <string>

#include "linkbudget/station.h"
#include "reference_format.h"
#include "reference_solver.h"

namespace emecalc {

// The free-format text of a value without the blank that stands for a plus sign.
inline std::string ReferencePlainText(float value) {
  std::string text = checks::ReferenceFormatNumber(std::bit_cast<std::uint32_t>(value)).text;
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The text of parameter `unknown` solved from the others.
inline std::string ReferenceSolvedText(const StationParameters& v, int unknown) {
  return ReferencePlainText(checks::ReferenceSolve(v, unknown).solved);
}

// The batch output line of a station: its nine values, the solved one in its place.
inline std::string ReferenceBatchLine(StationParameters v, int unknown) {
  v[static_cast<std::size_t>(unknown)] = checks::ReferenceSolve(v, unknown).solved;
  std::string line;
  for (int i = 1; i <= kParameterCount; ++i) {
    if (i > 1) line += ',';
    line += ReferencePlainText(v[static_cast<std::size_t>(i)]);
  }
  return line;
}

// The worked example: 500 W, 1 dB, 22 dBi, 252 dB, 22 dBi, .5 dB, .8 dB, 50 Hz and its
// signal-to-noise ratio of 7.527573 dB, every value known.
inline StationParameters WorkedExampleStation() {
  return {0, 500, 1, 22, 252, 22, 0.5f, 0.8f, 50, 7.527573f};
}

}  // namespace emecalc

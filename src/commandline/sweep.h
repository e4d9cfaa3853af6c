#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "linkbudget/station.h"
#include "runtime/program_exit.h"

namespace emecalc {

// The most values a sweep, or a grid of two, may solve.
inline constexpr long kMostSweepSteps = 1000000;

// The values of one quantity from FROM to TO in steps of STEP, worked out exactly in decimal:
// value k is from + k * step, each a whole number of 10^exponent.
struct Sweep {
  ParameterIndex quantity = 0;
  std::int64_t from = 0;
  std::int64_t step = 0;
  int exponent = 0;
  long count = 0;  // the values from FROM up to TO (or down to it), TO included when reached
};

// Reads "NAME=FROM:TO:STEP" (NAME a quantity's name or its position 1 to 9; the three numbers
// decimal, as 100, -0.5 or 1E3) into sweep. Returns the problem, or nothing.
UsageCheck ParseSweep(std::string_view argument, Sweep& sweep);

// The decimal text of value k (0 to count - 1) without a needless digit: 100, 0.5, -2.25;
// with an exponent when plain notation would need more than six zeros: 1E+30, 2.5E-09.
std::string SweepValueText(const Sweep& sweep, long k);

}  // namespace emecalc

#pragma once

#include <string>

#include "linkbudget/station_solve.h"

namespace emecalc {

// Why a solve failed, in words: the operation that could not be carried out and the quantity
// whose value caused it, with that value ("logarithm of a transmit power of 0 W"). Told from the
// failure's formula and operation and from the values the solve left; the solution must hold a
// failure.
std::string FailureCause(const StationSolution& solution);

}  // namespace emecalc

#pragma once

#include <optional>

#include "linkbudget/solve_failure.h"
#include "linkbudget/station.h"

namespace emecalc {

// One station solved on its own, as the first run of the dialogue would solve it.
struct StationSolution {
  StationParameters values{};  // as given, the solved one replaced when the solve succeeded
  ParameterIndex unknown = 0;  // the one solved for; 0 when there is none
  std::optional<SolveFailure> failure;  // set when the computation could not be carried out
  LinkBudget budget{};  // the solver's data as the solve left it, the derived values included
};

// Chooses the unknown of a fresh link budget holding the values and solves for it. With no
// negative value nothing is solved and unknown is 0.
StationSolution SolveStation(const StationParameters& values);

// Solves a fresh link budget holding the values for the given unknown (1 to 9), whatever the
// signs of the others: a sweep keeps its unknown while the swept value goes below zero.
StationSolution SolveStationFor(const StationParameters& values, ParameterIndex unknown);

}  // namespace emecalc

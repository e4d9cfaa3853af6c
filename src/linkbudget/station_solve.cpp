/*
 * Loads station values into a fresh link budget, settles which parameter is unknown, solves for it
 * and gathers the outcome in a StationSolution.
 */
#include "linkbudget/station_solve.h"

#include "linkbudget/solver.h"

namespace emecalc {
namespace {

StationSolution Solve(LinkBudget& budget) {
  StationSolution solution{budget.Parameters, budget.UnknownIndex, std::nullopt, {}};
  if (solution.unknown != 0) {
    solution.failure = SolveUnknown(budget);
    // A failed solve leaves values as the caller gave them, whatever the solver did to
    // budget.Parameters.
    if (!solution.failure) solution.values = budget.Parameters;
  }
  solution.budget = budget;
  return solution;
}

}  // namespace

StationSolution SolveStation(const StationParameters& values) {
  LinkBudget budget;
  budget.Parameters = values;
  ChooseUnknown(budget);
  return Solve(budget);
}

StationSolution SolveStationFor(const StationParameters& values, ParameterIndex unknown) {
  LinkBudget budget;
  budget.Parameters = values;
  budget.UnknownIndex = unknown;
  return Solve(budget);
}

}  // namespace emecalc

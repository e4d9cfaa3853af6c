/*
 * Solves one station on a fresh link budget and hands a run-time failure back as data instead of
 * letting it escape. Both entry points fill a budget, settle the unknown and share one solving
 * routine.
 */
#include "commandline/station_solve.h"

#include "linkbudget/solver.h"
#include "numbers/number_format.h"

namespace emecalc {
namespace {

StationSolution Solve(LinkBudget budget) {
  StationSolution solution{budget.Parameters, budget.UnknownIndex, std::nullopt, {}};
  if (solution.unknown != 0) {
    try {
      SolveUnknown(budget);
      // Reached only when nothing was thrown, so after a failure values still holds the input
      // copied above.
      solution.values = budget.Parameters;
    } catch (const RunTimeFailure& failure) {
      solution.failure = failure;
    }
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

std::string PlainNumber(float value) {
  std::string text;
  AppendPlainNumber(text, value);
  return text;
}

void AppendPlainNumber(std::string& out, float value) {
  char text[kLongestNumberText];
  const std::size_t length = FormatNumberInto(value, text);
  // Only a leading blank is skipped; a minus sign stays.
  const std::size_t blank = text[0] == ' ' ? 1 : 0;
  out.append(text + blank, length - blank);
}

}  // namespace emecalc

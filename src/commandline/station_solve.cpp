/*
 * Solves one station by running the solver on its own copy of the nine values, and formats numbers
 * without the leading blank that FormatNumberInto may leave.
 */
#include "commandline/station_solve.h"

#include <algorithm>

#include "linkbudget/solver.h"
#include "numbers/number_format.h"

namespace emecalc {
namespace {

StationSolution Solve(LinkBudget budget) {
  // The values start as given and are replaced only after SolveUnknown returns, so a failure still
  // reports the input; unknown 0 yields neither a solution nor a failure.
  StationSolution solution{budget.Parameters, budget.UnknownIndex, std::nullopt, {}};
  if (solution.unknown != 0) {
    try {
      SolveUnknown(budget);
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
  out.append(text, PlainNumberInto(value, text));
}

std::size_t PlainNumberInto(float value, char* text) {
  const std::size_t length = FormatNumberInto(value, text);
  if (text[0] != ' ') return length;
  // The ranges overlap, which std::copy permits because the destination starts before the source:
  // " 500" of length 4 becomes "500", length 3.
  std::copy(text + 1, text + length, text);
  return length - 1;
}

}  // namespace emecalc

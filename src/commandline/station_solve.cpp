#include "commandline/station_solve.h"

#include "linkbudget/solver.h"
#include "numbers/number_format.h"

namespace emecalc {

StationSolution SolveStation(const StationParameters& values) {
  LinkBudget budget;
  budget.Parameters = values;
  ChooseUnknown(budget);
  StationSolution solution{values, budget.UnknownIndex, std::nullopt};
  if (solution.unknown == 0) return solution;
  try {
    SolveUnknown(budget);
    solution.values = budget.Parameters;
  } catch (const RunTimeFailure& failure) {
    solution.failure = failure.error;
  }
  return solution;
}

std::string PlainNumber(float value) {
  std::string text = FormatNumber(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace emecalc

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
  std::string text;
  AppendPlainNumber(text, value);
  return text;
}

void AppendPlainNumber(std::string& out, float value) {
  char text[kLongestNumberText];
  const std::size_t length = FormatNumberInto(value, text);
  const std::size_t blank = text[0] == ' ' ? 1 : 0;
  out.append(text + blank, length - blank);
}

}  // namespace emecalc

#pragma once

#include <optional>

#include "linkbudget/solve_failure.h"
#include "linkbudget/station.h"

namespace emecalc {

// Sets UnknownIndex to the highest index whose value is below zero; unchanged when none is.
void ChooseUnknown(LinkBudget& budget);

// Solves the link equation for parameter UnknownIndex and stores it (nothing when it is 0).
// A computation that cannot be carried out stores nothing more and gives its failure; the
// values stored before it stay. The solve keeps nothing of its own outside the budget.
[[nodiscard]] std::optional<SolveFailure> SolveUnknown(LinkBudget& budget);

}  // namespace emecalc

#pragma once

#include "linkbudget/station.h"

namespace emecalc {

// Sets UnknownIndex to the highest index whose value is below zero; unchanged when none is.
void ChooseUnknown(LinkBudget& budget);

// Solves the link equation for parameter UnknownIndex and stores it (nothing when it is 0).
// A computation that cannot be carried out raises RunTimeFailure and stores nothing more.
void SolveUnknown(LinkBudget& budget);

}  // namespace emecalc

#pragma once

// How far a parameter solved back from a complete station may lie from the value entered for
// it. Every case is a rearrangement of the same equation, so with exact arithmetic it would
// return the entered value; the difference comes only from rounding to single precision where
// values are stored (P, Tr, Ts, N, the signal-to-noise ratio and the result itself). The bound
// follows each stored rounding (at most half a unit in the last place of the stored value)
// through the formulas of the case; see the comments in solve_back_bound.cpp.

#include "linkbudget/station.h"
#include "reference_solver.h"

namespace emecalc::checks {

// complete: the station with V9 from case 9; forward: the values case 9 stored for it;
// back: the values stored when case `unknown` was solved from it.
long double SolveBackBound(const StationParameters& complete, int unknown,
                           const ReferenceSolution& forward, const ReferenceSolution& back);

// Half the distance from |x| to the next single above it: no rounding to nearest that gives
// x moved its argument further.
long double HalfUnit(float x);

}  // namespace emecalc::checks

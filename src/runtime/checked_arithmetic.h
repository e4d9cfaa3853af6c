#pragma once

// Extended-precision arithmetic for the solver's formulas, with every operation checked.
// (Filled in by the solver work: see the notes in checked_arithmetic.cpp.)
#include "runtime/run_time_error.h"

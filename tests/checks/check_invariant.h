#pragma once

// The references state their invariants with Require, which holds in every build type (the
// ordinary builds define NDEBUG, which would silence assert).

#include <cstdio>
#include <cstdlib>

namespace emecalc::checks {

inline void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "reference invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace emecalc::checks

#pragma once

#include <pybind11/pybind11.h>

namespace emecalc {

// Adds the C interface's Moon functions to the compiled module: times as POSIX seconds and
// nanoseconds, stations as (latitude, longitude, height); emecalc/_moon.py makes them the
// module's public ones.
void AddMoonFunctions(pybind11::module_& module);

}  // namespace emecalc

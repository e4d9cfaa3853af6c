#pragma once

#include "astronomy/nutation.h"

namespace emecalc {

// Greenwich apparent sidereal time in degrees, 0 to 360: the mean sidereal time of the IAU 1982
// expression (Meeus 12.4) at ut1_seconds (UT1 seconds since J2000.0), plus the equation of the
// equinoxes Δψ cos ε.
double ApparentSiderealTime(double ut1_seconds, const Nutation& nutation);

}  // namespace emecalc

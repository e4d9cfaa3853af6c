#pragma once

namespace emecalc {

// The nutation in longitude and the obliquity of the ecliptic at a time in Julian centuries of
// Terrestrial Time from J2000.0.
struct Nutation {
  double longitude_deg = 0;  // Δψ
  double obliquity_deg = 0;  // the true obliquity: the mean one plus Δε
};

// The four largest terms of the IAU 1980 nutation (within 0.5" in Δψ and 0.1" in Δε) and the
// IAU mean obliquity, as Meeus gives them in Astronomical Algorithms, chapter 22.
Nutation NutationOfDate(double tt_centuries);

}  // namespace emecalc

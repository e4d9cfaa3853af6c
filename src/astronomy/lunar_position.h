#pragma once

namespace emecalc {

// The Moon's geocentric position on the ecliptic and mean equinox of the date.
struct LunarPosition {
  double longitude_deg = 0;  // 0 to 360
  double latitude_deg = 0;
  double distance_km = 0;  // between the centres of the Earth and the Moon
};

// The Moon at a time given in Julian centuries of Terrestrial Time from J2000.0: the main
// terms of the ELP-2000/82 lunar theory (60 in longitude and distance, 60 in latitude, with
// the corrections for Venus, Jupiter and the Earth's flattening), as Meeus tabulates them in
// Astronomical Algorithms, chapter 47. A few arcseconds and a few kilometres over 1900-2100.
LunarPosition MoonOfDate(double tt_centuries);

}  // namespace emecalc

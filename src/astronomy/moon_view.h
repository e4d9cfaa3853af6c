#pragma once

#include "astronomy/station.h"
#include "astronomy/utc_time.h"
#include "astronomy/vector3.h"

namespace emecalc {

// The Moon's centre in the Earth's frame (as EarthFixedPosition has the stations), in
// kilometres: the lunar series of the date, nutation, the true equator and equinox of the
// date, and the Greenwich apparent sidereal time; the pole's wander is left out. Geometric:
// where the Moon is at that instant, without light time or aberration.
struct EarthFixedMoon {
  Vector3 position;
  double declination_deg = 0;  // geocentric, of the true equator of the date
};

EarthFixedMoon MoonInEarthFrame(const TimeScales& time);

// The Moon seen from one station at one instant.
struct MoonView {
  double azimuth_deg = 0;      // from true north through east, 0 to 360
  double elevation_deg = 0;    // of the centre, geometric: without refraction
  double declination_deg = 0;  // geocentric, of the date
  double distance_km = 0;      // from the station to the Moon's centre
  double range_rate_m_s = 0;   // the rate of change of that distance, positive receding
};

MoonView ViewMoon(const Station& station, const UtcInstant& instant);

}  // namespace emecalc

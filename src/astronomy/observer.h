#pragma once

#include "astronomy/station.h"
#include "astronomy/vector3.h"

namespace emecalc {

// The station's position in the Earth's frame (x to the meridian of Greenwich on the equator,
// z to the north pole), in kilometres, on the WGS84 ellipsoid: a = 6378.137 km,
// 1/f = 298.257223563.
Vector3 EarthFixedPosition(const Station& station);

// The direction of a point seen from the station: azimuth from true north through east, 0 to
// 360, and elevation above the plane normal to the ellipsoid (no refraction), in degrees, and
// the distance in kilometres.
struct LocalDirection {
  double azimuth_deg = 0;
  double elevation_deg = 0;
  double distance_km = 0;
};

// target_fixed is in the Earth's frame, as EarthFixedPosition gives the station.
LocalDirection LocalDirectionOf(const Station& station, const Vector3& target_fixed);

}  // namespace emecalc

#pragma once

namespace emecalc {

// A place on the Earth: geodetic latitude and longitude on the WGS84 ellipsoid, north and east
// positive, and the height above the ellipsoid.
struct Station {
  double latitude_deg = 0;   // -90 to 90
  double longitude_deg = 0;  // -180 to 180
  double height_m = 0;
};

}  // namespace emecalc

/*
 * Places a station on the ellipsoid and expresses a target point in that station's own horizon.
 * LocalDirectionOf subtracts the position from EarthFixedPosition, then projects the difference on
 * the east, north and up axes, so both points must share one frame and be in kilometres.
 */
#include "astronomy/observer.h"

#include <cmath>
#include <numbers>

namespace emecalc {
namespace {

constexpr double kEquatorialRadiusKm = 6378.137;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kRadian = std::numbers::pi / 180;

}  // namespace

Vector3 EarthFixedPosition(const Station& station) {
  const double phi = station.latitude_deg * kRadian;
  const double lambda = station.longitude_deg * kRadian;
  const double e2 = kFlattening * (2 - kFlattening);
  // The radius of curvature in the prime vertical.
  const double n = kEquatorialRadiusKm / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  const double h = station.height_m / 1000;
  // The factor 1 - e2 shortens the polar axis: at a pole with height 0, z is about 6356.752 km
  // against 6378.137 km at the equator.
  return {(n + h) * std::cos(phi) * std::cos(lambda), (n + h) * std::cos(phi) * std::sin(lambda),
          (n * (1 - e2) + h) * std::sin(phi)};
}

LocalDirection LocalDirectionOf(const Station& station, const Vector3& target_fixed) {
  const Vector3 site = EarthFixedPosition(station);
  const double dx = target_fixed.x - site.x;
  const double dy = target_fixed.y - site.y;
  const double dz = target_fixed.z - site.z;
  const double sin_phi = std::sin(station.latitude_deg * kRadian);
  const double cos_phi = std::cos(station.latitude_deg * kRadian);
  const double sin_lambda = std::sin(station.longitude_deg * kRadian);
  const double cos_lambda = std::cos(station.longitude_deg * kRadian);
  // East, north and up of the station's horizon.
  const double east = -sin_lambda * dx + cos_lambda * dy;
  const double north = -sin_phi * cos_lambda * dx - sin_phi * sin_lambda * dy + cos_phi * dz;
  const double up = cos_phi * cos_lambda * dx + cos_phi * sin_lambda * dy + sin_phi * dz;
  LocalDirection direction;
  // East comes first so that the angle grows clockwise from north: due east gives 90, due west -90
  // and then 270.
  direction.azimuth_deg = std::atan2(east, north) / kRadian;
  if (direction.azimuth_deg < 0) direction.azimuth_deg += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which this returns to 0.
  if (direction.azimuth_deg >= 360) direction.azimuth_deg -= 360;
  direction.elevation_deg = std::atan2(up, std::hypot(east, north)) / kRadian;
  direction.distance_km = std::sqrt(dx * dx + dy * dy + dz * dz);
  return direction;
}

}  // namespace emecalc

#include "astronomy/moon_view.h"

#include <cmath>
#include <numbers>

#include "astronomy/earth_orientation.h"
#include "astronomy/lunar_position.h"
#include "astronomy/nutation.h"
#include "astronomy/observer.h"

namespace emecalc {
namespace {

constexpr double kRadian = std::numbers::pi / 180;
constexpr double kSecondsPerCentury = 86400.0 * 36525;

// Half the interval of the range rate's central difference, seconds: the distance's third
// derivative makes its error a micrometre a second, the rounding of the times less.
constexpr double kRateHalfStep = 1.0;

// Turns a vector about the x axis (the equinox) by an angle, positive anticlockwise.
Vector3 TurnAboutX(const Vector3& v, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

// Turns a vector about the z axis (the pole) by an angle, positive anticlockwise.
Vector3 TurnAboutZ(const Vector3& v, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

}  // namespace

EarthFixedMoon MoonInEarthFrame(const TimeScales& time) {
  const double t = time.tt / kSecondsPerCentury;
  const LunarPosition moon = MoonOfDate(t);
  const Nutation nutation = NutationOfDate(t);
  // On the ecliptic of the date, the apparent longitude: the mean one plus Δψ.
  const double lambda = (moon.longitude_deg + nutation.longitude_deg) * kRadian;
  const double beta = moon.latitude_deg * kRadian;
  const Vector3 ecliptic = {moon.distance_km * std::cos(beta) * std::cos(lambda),
                            moon.distance_km * std::cos(beta) * std::sin(lambda),
                            moon.distance_km * std::sin(beta)};
  // The true equator of the date, then the Earth turned by the sidereal time.
  const Vector3 equatorial = TurnAboutX(ecliptic, nutation.obliquity_deg * kRadian);
  EarthFixedMoon fixed;
  fixed.declination_deg =
      std::atan2(equatorial.z, std::hypot(equatorial.x, equatorial.y)) / kRadian;
  fixed.position = TurnAboutZ(equatorial, -ApparentSiderealTime(time.ut1, nutation) * kRadian);
  return fixed;
}

MoonView ViewMoon(const Station& station, const UtcInstant& instant) {
  const TimeScales time = TimeScalesOf(instant);
  const EarthFixedMoon moon = MoonInEarthFrame(time);
  const LocalDirection direction = LocalDirectionOf(station, moon.position);
  // Both scales moved together, so that a leap second between the two times cannot enter.
  const TimeScales before = {time.ut1 - kRateHalfStep, time.tt - kRateHalfStep};
  const TimeScales after = {time.ut1 + kRateHalfStep, time.tt + kRateHalfStep};
  const double distance_before =
      LocalDirectionOf(station, MoonInEarthFrame(before).position).distance_km;
  const double distance_after =
      LocalDirectionOf(station, MoonInEarthFrame(after).position).distance_km;
  MoonView view;
  view.azimuth_deg = direction.azimuth_deg;
  view.elevation_deg = direction.elevation_deg;
  view.declination_deg = moon.declination_deg;
  view.distance_km = direction.distance_km;
  view.range_rate_m_s = (distance_after - distance_before) * 1000 / (2 * kRateHalfStep);
  return view;
}

}  // namespace emecalc

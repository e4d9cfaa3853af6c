#include "astronomy/earth_orientation.h"

#include <cmath>
#include <numbers>

namespace emecalc {

double ApparentSiderealTime(double ut1_seconds, const Nutation& nutation) {
  const double days = ut1_seconds / 86400;
  const double t = days / 36525;
  // 360.98564736629° a day, written as 360° a day (whole turns, dropped exactly through the
  // day's fraction) and 0.98564736629° a day.
  const double day_fraction = days - std::floor(days);
  double mean = 280.46061837 + 360.0 * day_fraction + 0.98564736629 * days +
                t * t * (0.000387933 - t / 38710000);
  mean += nutation.longitude_deg * std::cos(nutation.obliquity_deg * std::numbers::pi / 180);
  mean = std::fmod(mean, 360.0);
  return mean < 0 ? mean + 360 : mean;
}

}  // namespace emecalc

/*
 * Runs the Moon's view from a station and time through ViewMoon and holds the result against a
 * table of reference rows. Each row passes its time through At, then gives differences in
 * direction, declination, distance and Doppler shift. The checks are non-fatal, so one bad row
 * does not hide the rest, and the largest errors are printed at the end.
 */
#include "astronomy/moon_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astronomy/radio_path.h"
#include "moon_reference_table.h"

namespace emecalc {
namespace {

// The accuracy the program promises over 1990-2050 at every latitude up to 85 degrees:
// direction (azimuth along the horizon and elevation) within 0.01 degree, distance within 15
// km, and the echo's Doppler shift within 1 Hz at 1296 MHz.
constexpr double kMostDirectionError = 0.01;
constexpr double kMostDistanceError = 15.0;
constexpr double kMostDopplerError = 1.0;
constexpr double kDopplerTestMhz = 1296.0;

// A misread time is reported but its instant is still returned, because a fatal assertion cannot
// be used in a function that returns a value.
UtcInstant At(const char* text) {
  const TimeReading reading = ReadUtcInstant(text);
  EXPECT_EQ(reading.status, TimeStatus::Ok) << text;
  return reading.instant;
}

// The difference of two azimuths in degrees, -180 to 180.
double AzimuthDifference(double a, double b) {
  // Adding 540 keeps fmod's argument positive for azimuths from 0 to 360, so the wrap at north
  // works: 359.9 against 0.1 gives 899.8, then 179.8, then -0.2.
  double difference = std::fmod(a - b + 540.0, 360.0) - 180.0;
  return difference;
}

TEST(MoonView, AgreesWithTheEphemerisEverywhereFrom1990To2050) {
  double worst_direction = 0;
  double worst_distance = 0;
  double worst_doppler = 0;
  double worst_declination = 0;
  for (const MoonReferenceRow& row : kMoonReference) {
    const Station station{row.latitude_deg, row.longitude_deg, row.height_m};
    const MoonView view = ViewMoon(station, At(row.time));
    // Azimuth circles shrink towards the zenith: at 89.9 degrees of elevation, a whole degree of
    // azimuth spans only about 0.0017 degree of sky.
    const double along_horizon = AzimuthDifference(view.azimuth_deg, row.azimuth_deg) *
                                 std::cos(row.elevation_deg * std::numbers::pi / 180);
    const double elevation = view.elevation_deg - row.elevation_deg;
    const double distance = view.distance_km - row.distance_km;
    // Both range rates go through the same formula, so this measures only the range rate's error;
    // 1 Hz here is about 0.12 m/s.
    const double doppler = EchoDopplerHz(kDopplerTestMhz, view.range_rate_m_s) -
                           EchoDopplerHz(kDopplerTestMhz, row.range_rate_m_s);
    const double declination = view.declination_deg - row.declination_deg;
    EXPECT_LE(std::fabs(along_horizon), kMostDirectionError) << row.time;
    EXPECT_LE(std::fabs(elevation), kMostDirectionError) << row.time;
    EXPECT_LE(std::fabs(declination), kMostDirectionError) << row.time;
    EXPECT_LE(std::fabs(distance), kMostDistanceError) << row.time;
    EXPECT_LE(std::fabs(doppler), kMostDopplerError) << row.time;
    worst_direction = std::max({worst_direction, std::fabs(along_horizon), std::fabs(elevation)});
    worst_declination = std::max(worst_declination, std::fabs(declination));
    worst_distance = std::max(worst_distance, std::fabs(distance));
    worst_doppler = std::max(worst_doppler, std::fabs(doppler));
  }
  std::printf(
      "worst: direction %.5f deg, declination %.5f deg, distance %.3f km, Doppler %.3f Hz\n",
      worst_direction, worst_declination, worst_distance, worst_doppler);
}

}  // namespace
}  // namespace emecalc

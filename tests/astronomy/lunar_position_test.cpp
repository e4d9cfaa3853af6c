#include "astronomy/lunar_position.h"

#include <gtest/gtest.h>

#include "astronomy/earth_orientation.h"
#include "astronomy/nutation.h"

namespace emecalc {
namespace {

constexpr double kArcsecond = 1.0 / 3600;

// Meeus, Astronomical Algorithms, example 47.a: 1992 April 12 at 0h TD (JDE 2448724.5).
TEST(LunarPosition, GivesMeeusWorkedExample) {
  const double t = (2448724.5 - 2451545.0) / 36525;
  const LunarPosition moon = MoonOfDate(t);
  EXPECT_NEAR(moon.longitude_deg, 133.162655, 2e-6);
  EXPECT_NEAR(moon.latitude_deg, -3.229126, 2e-6);
  EXPECT_NEAR(moon.distance_km, 368409.7, 0.1);
}

// Meeus, example 22.a: 1987 April 10 at 0h TD, from the full series Δψ = -3.788" and
// Δε = +9.443", ε0 = 23°26'27.407"; the four terms kept here are within 0.5" and 0.1" of it.
TEST(Nutation, GivesMeeusWorkedExampleWithinItsFourTerms) {
  const double t = (2446895.5 - 2451545.0) / 36525;
  const Nutation nutation = NutationOfDate(t);
  EXPECT_NEAR(nutation.longitude_deg, -3.788 * kArcsecond, 0.5 * kArcsecond);
  EXPECT_NEAR(nutation.obliquity_deg, 23 + 26.0 / 60 + (27.407 + 9.443) / 3600, 0.1 * kArcsecond);
}

// Meeus, examples 12.a and 12.b: 1987 April 10, the mean sidereal time 13h10m46.3668s at 0h
// UT and 128.7378734 degrees at 19h21m UT; the apparent one 13h10m46.1351s at 0h with the
// nutation of example 22.a.
TEST(EarthOrientation, GivesMeeusSiderealTimes) {
  const double midnight = (2446895.5 - 2451545.0) * 86400;
  const double seconds_of_time = 15 * kArcsecond;  // one second of time, in degrees
  const Nutation none{0, 23.44};
  EXPECT_NEAR(ApparentSiderealTime(midnight, none), 197.693195, 1e-6);
  EXPECT_NEAR(ApparentSiderealTime(midnight + 19 * 3600 + 21 * 60, none), 128.7378734, 1e-6);
  const Nutation of_date{-3.788 * kArcsecond, 23.4435694};
  EXPECT_NEAR(ApparentSiderealTime(midnight, of_date),
              13 * 15 + 10 * 0.25 + 46.1351 * seconds_of_time, 0.0001 * seconds_of_time);
}

}  // namespace
}  // namespace emecalc

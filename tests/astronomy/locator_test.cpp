#include "astronomy/locator.h"

#include <gtest/gtest.h>

namespace emecalc {
namespace {

struct LocatorCase {
  const char* locator;
  double latitude_deg;  // the centre, worked out by hand from the grid's sizes
  double longitude_deg;
};

TEST(Locator, DecodesTheCentreOfEveryPrecision) {
  const LocatorCase cases[] = {
      // Fields: 20 by 10 degrees.
      {"AA00", -89.5, -179.0},
      {"RR99", 89.5, 179.0},
      // Squares: 2 by 1 degrees. FN42: field F (-80), N (40), square 4 (+8), 2 (+2).
      {"FN42", 42.5, -71.0},
      {"JO60", 50.5, 13.0},
      // Subsquares: 5 by 2.5 minutes. JO60LJ: L = 11 (+55'), J = 9 (+22.5').
      {"JO60LJ", 50.0 + 22.5 / 60 + 1.25 / 60, 12.0 + 55.0 / 60 + 2.5 / 60},
      {"jo60lj", 50.0 + 22.5 / 60 + 1.25 / 60, 12.0 + 55.0 / 60 + 2.5 / 60},
      {"Jo60lJ", 50.0 + 22.5 / 60 + 1.25 / 60, 12.0 + 55.0 / 60 + 2.5 / 60},
      {"AA00AA", -90.0 + 1.25 / 60, -180.0 + 2.5 / 60},
      {"RR99XX", 90.0 - 1.25 / 60, 180.0 - 2.5 / 60},
      // Extended squares: 30 by 15 seconds. JO60LJ42: 4 (+2'), 2 (+0.5').
      {"JO60LJ42", 50.0 + 22.5 / 60 + 0.5 / 60 + 0.125 / 60,
       12.0 + 55.0 / 60 + 2.0 / 60 + 0.25 / 60},
      {"AA00AA00", -90.0 + 0.125 / 60, -180.0 + 0.25 / 60},
      {"RR99XX99", 90.0 - 0.125 / 60, 180.0 - 0.25 / 60},
      // The southern and western hemispheres: QF56 is Sydney's square.
      {"QF56", -33.5, 151.0},
  };
  for (const LocatorCase& c : cases) {
    const std::optional<Station> station = DecodeLocator(c.locator);
    ASSERT_TRUE(station.has_value()) << c.locator;
    EXPECT_NEAR(station->latitude_deg, c.latitude_deg, 1e-12) << c.locator;
    EXPECT_NEAR(station->longitude_deg, c.longitude_deg, 1e-12) << c.locator;
    EXPECT_EQ(station->height_m, 0.0) << c.locator;
  }
}

TEST(Locator, RefusesWhatIsNotALocator) {
  for (const char* text :
       {"ZZ99", "JO6", "JO60L", "SA00", "AS00", "JOA0", "JO6A", "JO60YA", "JO60AY", "JO60LJ4",
        "JO60LJ4A", "JO60LJ423", "JO60LJ42AA", "", "JO 60", "J060", "JO60-LJ"}) {
    EXPECT_FALSE(DecodeLocator(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace emecalc

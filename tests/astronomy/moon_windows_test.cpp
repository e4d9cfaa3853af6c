#include "astronomy/moon_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astronomy/moon_view.h"
#include "moon_reference_table.h"

namespace emecalc {
namespace {

// Each edge within 10 s of the ephemeris's.
constexpr double kMostEdgeError = 10.0;

UtcInstant At(const char* text) {
  const TimeReading reading = ReadUtcInstant(text);
  EXPECT_EQ(reading.status, TimeStatus::Ok) << text;
  return reading.instant;
}

Station StationOf(const ReferenceStation& s) {
  return {s.latitude_deg, s.longitude_deg, s.height_m};
}

TEST(MoonWindows, AgreeWithTheEphemeris) {
  double worst = 0;
  for (const MoonWindowCase& c : kMoonWindowCases) {
    std::vector<Station> stations = {StationOf(c.station)};
    if (c.dx_given) stations.push_back(StationOf(c.dx));
    const std::vector<MoonWindow> windows =
        FindMoonWindows(stations, At(c.from), At(c.to), c.minimum_elevation_deg);
    ASSERT_EQ(windows.size(), static_cast<std::size_t>(c.count)) << c.from;
    for (std::size_t k = 0; k < windows.size(); ++k) {
      const double start = SecondsBetween(At(c.windows[k].start), windows[k].start);
      const double end = SecondsBetween(At(c.windows[k].end), windows[k].end);
      EXPECT_LE(std::fabs(start), kMostEdgeError) << c.from << " window " << k;
      EXPECT_LE(std::fabs(end), kMostEdgeError) << c.from << " window " << k;
      worst = std::max({worst, std::fabs(start), std::fabs(end)});
    }
  }
  std::printf("worst window edge: %.3f s\n", worst);
}

// The edges are whole seconds: the first at which the Moon is high enough and the last, the
// seconds outside them too low; a window cut by the span keeps the span's own edge.
TEST(MoonWindows, EdgesAreTheOuterWholeSecondsOfTheWindow) {
  const std::vector<Station> station = {{50.3958, 12.9583, 0}};
  const UtcInstant from = At("2027-01-04T06:00:00.25Z");
  const std::vector<MoonWindow> windows =
      FindMoonWindows(station, from, At("2027-01-05T08:00Z"), 0.0);
  ASSERT_EQ(windows.size(), 2U);
  EXPECT_EQ(UtcText(windows[0].start), "2027-01-04T06:00:00.25Z");  // cut by FROM
  EXPECT_EQ(UtcText(windows[1].end), "2027-01-05T08:00:00Z");       // cut by TO
  const auto elevation = [&station](const UtcInstant& t) {
    return ViewMoon(station[0], t).elevation_deg;
  };
  EXPECT_GE(elevation(windows[0].end), 0.0);
  EXPECT_LT(elevation(AddSeconds(windows[0].end, 1)), 0.0);
  EXPECT_EQ(windows[1].start.nanoseconds, 0);
  EXPECT_GE(elevation(windows[1].start), 0.0);
  EXPECT_LT(elevation(AddSeconds(windows[1].start, -1)), 0.0);
}

TEST(MoonWindows, SpanOfOneInstant) {
  const std::vector<Station> station = {{50.3958, 12.9583, 0}};
  const UtcInstant up = At("2027-01-04T08:00Z");  // the Moon is up then (the table's case)
  const std::vector<MoonWindow> windows = FindMoonWindows(station, up, up, 0.0);
  ASSERT_EQ(windows.size(), 1U);
  EXPECT_EQ(SecondsBetween(windows[0].start, windows[0].end), 0.0);
  EXPECT_TRUE(
      FindMoonWindows(station, At("2027-01-04T14:00Z"), At("2027-01-04T14:00Z"), 0.0).empty());
}

}  // namespace
}  // namespace emecalc

#include "astronomy/moon_windows.h"

#include <algorithm>
#include <cmath>

#include "astronomy/moon_view.h"
#include "astronomy/observer.h"

namespace emecalc {
namespace {

// The fastest the Moon's elevation changes anywhere, degrees a second: the Earth's rotation
// (0.00418) with the Moon's own motion and the station's across the line of sight (0.00025),
// and a margin. No elevation can reach the minimum sooner than its distance from it over this.
constexpr double kFastestElevationRate = 0.0046;

// How far the lowest of the stations' elevations is above the minimum (negative below).
double Margin(std::span<const Station> stations, const UtcInstant& instant, double minimum) {
  const EarthFixedMoon moon = MoonInEarthFrame(TimeScalesOf(instant));
  double lowest = 90;
  for (const Station& station : stations)
    lowest = std::min(lowest, LocalDirectionOf(station, moon.position).elevation_deg);
  return lowest - minimum;
}

UtcInstant WholeSecond(std::int64_t seconds) { return {seconds, 0, 0}; }

}  // namespace

std::vector<MoonWindow> FindMoonWindows(std::span<const Station> stations, const UtcInstant& from,
                                        const UtcInstant& to, double minimum_elevation_deg) {
  std::vector<MoonWindow> windows;
  if (stations.empty() || IsBefore(to, from)) return windows;
  UtcInstant t = from;
  double margin = Margin(stations, t, minimum_elevation_deg);
  UtcInstant start = from;
  while (IsBefore(t, to)) {
    // The next time to look: as far as the elevation could not have reached the minimum, at
    // least a second on, on a whole second or at TO.
    const double reach = std::floor(std::fabs(margin) / kFastestElevationRate);
    const std::int64_t step = std::max<std::int64_t>(1, static_cast<std::int64_t>(reach));
    UtcInstant next = WholeSecond(t.seconds + step);
    if (!IsBefore(next, to)) next = to;
    const double next_margin = Margin(stations, next, minimum_elevation_deg);
    const bool was_in = margin >= 0;
    if (was_in != (next_margin >= 0)) {
      // Halves the whole seconds between the two until the change lies between neighbours.
      UtcInstant before = t;
      UtcInstant after = next;
      while (after.seconds - before.seconds > 1) {
        const UtcInstant middle =
            WholeSecond(before.seconds + (after.seconds - before.seconds) / 2);
        if ((Margin(stations, middle, minimum_elevation_deg) >= 0) == was_in)
          before = middle;
        else
          after = middle;
      }
      if (was_in)
        windows.push_back({start, before});
      else
        start = after;
    }
    t = next;
    margin = next_margin;
  }
  if (margin >= 0) windows.push_back({start, to});
  return windows;
}

}  // namespace emecalc

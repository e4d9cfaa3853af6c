#pragma once

#include <span>
#include <vector>

#include "astronomy/station.h"
#include "astronomy/utc_time.h"

namespace emecalc {

// A span of time in which the Moon stands at least at a minimum elevation at every station.
struct MoonWindow {
  UtcInstant start;  // the first whole second in it, or FROM when it was open then
  UtcInstant end;    // the last whole second in it, or TO when it is still open then
};

// The windows within from..to (from not after to) in which the geometric elevation of the
// Moon's centre is at least minimum_elevation_deg at each of the stations (one for the
// station's own echoes, two for a path between them), in order. Each edge is the whole
// second at which the elevation first reaches the minimum, or the last at which it still has
// it; none is missed, however short, down to a few seconds.
std::vector<MoonWindow> FindMoonWindows(std::span<const Station> stations, const UtcInstant& from,
                                        const UtcInstant& to, double minimum_elevation_deg);

}  // namespace emecalc

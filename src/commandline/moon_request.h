#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "astronomy/station.h"
#include "astronomy/utc_time.h"
#include "runtime/program_exit.h"

namespace emecalc {

// The most times a span (--from, --to, --step) may give.
inline constexpr long kMostMoonRows = 1000000;

// What the Moon's options ask: the station (and the DX station), the frequency and the times,
// for --moon and for moon as the path loss of --solve.
struct MoonRequest {
  std::optional<Station> station;  // --locator or --position
  std::optional<Station> dx;       // --dx or --dx-position
  std::optional<double> frequency_mhz;
  double minimum_elevation_deg = 0;  // --min-elevation
  bool windows = false;              // --windows: the windows instead of rows
  std::optional<UtcInstant> at;      // --at; with no time at all, the current one
  std::optional<UtcInstant> from;    // --from, --to and --step: a span
  std::optional<UtcInstant> to;
  std::int64_t step_seconds = 0;
};

// Each reads the value of one option (named, as --at, for the message) into its place and
// returns the problem, or nothing.
UsageCheck ReadTimeOption(std::string_view option, std::string_view text,
                          std::optional<UtcInstant>& instant);
// A Maidenhead locator of 4, 6 or 8 characters.
UsageCheck ReadLocatorOption(std::string_view option, std::string_view text,
                             std::optional<Station>& station);
// LAT,LON[,HEIGHT]: decimal degrees, north and east positive, metres above the ellipsoid.
UsageCheck ReadPositionOption(std::string_view option, std::string_view text,
                              std::optional<Station>& station);
// A positive number of MHz, at most 1,000,000,000.
UsageCheck ReadFrequencyOption(std::string_view text, std::optional<double>& frequency_mhz);
// Degrees from -90 to 90.
UsageCheck ReadMinimumElevationOption(std::string_view text, double& minimum_elevation_deg);
// A duration such as 30s, 10m, 1h, 1d or 1h30m: whole days, hours, minutes and seconds in
// that order, each at most once; more than zero.
UsageCheck ReadStepOption(std::string_view text, std::int64_t& step_seconds);

// The times of a request's rows: time k (0 to count - 1) is first + k * step_seconds.
struct MoonTimes {
  UtcInstant first;
  std::int64_t step_seconds = 0;
  std::int64_t count = 1;
};

// --at, or each step of the span from FROM up to TO (TO when a step reaches it), or now. The
// span has been checked (FROM not after TO, not too many rows).
MoonTimes TimesOf(const MoonRequest& request, const UtcInstant& now);

// The span's problem (FROM after TO, too many rows), or nothing; for a request with a
// span and a step.
UsageCheck SpanProblem(const MoonRequest& request);

}  // namespace emecalc

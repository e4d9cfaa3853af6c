/*
 * Reads the values of the Moon options into the fields of a MoonRequest and turns the finished
 * request into the times of its rows. Each reader hands back a usage message on bad input and an
 * empty result on success. SpanProblem is meant to accept a span before TimesOf divides it, and
 * both count the rows with the same nanosecond arithmetic.
 */
#include "commandline/moon_request.h"

#include <cmath>

#include "astronomy/locator.h"
#include "astronomy/radio_path.h"
#include "numbers/decimal_double.h"

namespace emecalc {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The nanoseconds from a to b.
std::int64_t NanosecondsBetween(const UtcInstant& a, const UtcInstant& b) {
  return (b.seconds - a.seconds) * kNanosecondsPerSecond + (b.nanoseconds - a.nanoseconds);
}

}  // namespace

UsageCheck ReadTimeOption(std::string_view option, std::string_view text,
                          std::optional<UtcInstant>& instant) {
  const TimeReading reading = ReadUtcInstant(text);
  switch (reading.status) {
    case TimeStatus::Ok:
      instant = reading.instant;
      return {};
    case TimeStatus::OutOfRange:
      return UsageError{std::string(option) + " " + std::string(text) +
                        ": the date is outside the years " + std::to_string(kFirstYear) + " to " +
                        std::to_string(kLastYear)};
    case TimeStatus::NotATime:
      break;
  }
  return UsageError{std::string(option) + ": " + Quoted(text) +
                    " is not a UTC time such as 2027-01-03T20:00Z or 2027-01-03T20:00:00.5Z"};
}

// The decoder's result goes straight into station, so a text that is no locator leaves it empty,
// even if an earlier option had set it.
UsageCheck ReadLocatorOption(std::string_view option, std::string_view text,
                             std::optional<Station>& station) {
  station = DecodeLocator(text);
  if (station) return {};
  return UsageError{
      std::string(option) + ": " + Quoted(text) +
      " is not a Maidenhead locator of 4, 6 or 8 characters such as JO60, JO60LJ or JO60LJ42"};
}

// Nothing is stored until the values have passed, so station keeps its former content on a
// problem. For 50.1,8.6 the split gives two parts, and the height stays 0 from the initial array.
UsageCheck ReadPositionOption(std::string_view option, std::string_view text,
                              std::optional<Station>& station) {
  std::string_view parts[3];
  int count = 0;
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Tested before storing, so a fourth part is refused instead of being written past the array.
    if (count == 3)
      return UsageError{std::string(option) + ": " + Quoted(text) +
                        " has more than 3 values: LAT,LON[,HEIGHT]"};
    // With no comma left, substr takes the whole rest, as npos is clipped to the length.
    parts[count++] = rest.substr(0, comma);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  const std::string start = std::string(option) + ": " + Quoted(text);
  if (count < 2)
    return UsageError{start + " is not LAT,LON[,HEIGHT] in decimal degrees and metres"};
  double values[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const std::optional<double> value = ReadDecimalDouble(parts[i]);
    if (!value) return UsageError{start + ": " + Quoted(parts[i]) + " is not a decimal number"};
    values[i] = *value;
  }
  if (std::fabs(values[0]) > 90)
    return UsageError{start + ": the latitude " + std::string(parts[0]) + " is beyond -90 to 90"};
  if (std::fabs(values[1]) > 180)
    return UsageError{start + ": the longitude " + std::string(parts[1]) +
                      " is beyond -180 to 180"};
  station = Station{values[0], values[1], values[2]};
  return {};
}

UsageCheck ReadFrequencyOption(std::string_view text, std::optional<double>& frequency_mhz) {
  const std::optional<double> value = ReadDecimalDouble(text);
  if (!value || *value <= 0)
    return UsageError{"--frequency: " + Quoted(text) + " is not a positive number of MHz"};
  if (*value > kHighestFrequencyMhz)
    return UsageError{"--frequency: " + std::string(text) +
                      " MHz is beyond radio, above 1000000000 MHz"};
  frequency_mhz = value;
  return {};
}

UsageCheck ReadMinimumElevationOption(std::string_view text, double& minimum_elevation_deg) {
  const std::optional<double> value = ReadDecimalDouble(text);
  if (!value) return UsageError{"--min-elevation: " + Quoted(text) + " is not a number of degrees"};
  if (std::fabs(*value) > 90)
    return UsageError{"--min-elevation: " + std::string(text) + " is beyond -90 to 90 degrees"};
  minimum_elevation_deg = *value;
  return {};
}

// Walks pairs of number and unit, with next_unit moving only forward through kUnits. For 1h30m the
// total is 1 * 3600 + 30 * 60 = 5400. In 30m1h the search for h starts after m, runs off the table
// and is refused; a repeated unit fails the same way. step_seconds changes only on success.
UsageCheck ReadStepOption(std::string_view text, std::int64_t& step_seconds) {
  std::string problem =
      "--step: " + Quoted(text) + " is not a duration such as 30s, 10m, 1h, 1d or 1h30m";
  constexpr struct {
    char unit;
    std::int64_t seconds;
  } kUnits[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
  // Far beyond the years the program reckons with, yet far from overflowing.
  constexpr std::int64_t kLongestStep = 1000000LL * 86400;
  std::int64_t total = 0;
  std::size_t next_unit = 0;
  std::size_t at = 0;
  if (text.empty()) return UsageError{problem};
  while (at < text.size()) {
    std::int64_t number = 0;
    const std::size_t digits_start = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      number = number * 10 + (text[at] - '0');
      // Tested after each digit, so number cannot overflow however long the digit string is.
      if (number > kLongestStep) return UsageError{"--step: " + Quoted(text) + " is too long"};
    }
    // Refuses a unit without digits, as in h, and digits without a unit, as in 90.
    if (at == digits_start || at == text.size()) return UsageError{problem};
    while (next_unit < std::size(kUnits) && kUnits[next_unit].unit != text[at]) ++next_unit;
    if (next_unit == std::size(kUnits)) return UsageError{problem};
    total += number * kUnits[next_unit].seconds;
    if (total > kLongestStep) return UsageError{"--step: " + Quoted(text) + " is too long"};
    ++next_unit;
    ++at;
  }
  // Reached by texts such as 0s or 0h0m; a zero step would make the row count divide by zero.
  if (total == 0)
    return UsageError{"--step: " + Quoted(text) + " is zero: the step must be positive"};
  step_seconds = total;
  return {};
}

UsageCheck SpanProblem(const MoonRequest& request) {
  // Fractions of a second count: from 20:00:00.5 to 20:00:00 gives -500000000 and is refused.
  const std::int64_t span = NanosecondsBetween(*request.from, *request.to);
  if (span < 0)
    return UsageError{"--from " + UtcText(*request.from) + " is after --to " +
                      UtcText(*request.to)};
  // Windows use no step, so this return must come before the division by step_seconds.
  if (request.windows) return {};
  // The division drops the fraction, and the 1 counts the row at from itself. From 20:00 to 21:00
  // with a step of 25m, 3600 / 1500 gives 2, so there are 3 rows: 20:00, 20:25 and 20:50.
  const std::int64_t rows = span / (request.step_seconds * kNanosecondsPerSecond) + 1;
  if (rows > kMostMoonRows)
    return UsageError{"--from, --to and --step make " + std::to_string(rows) + " rows, more than " +
                      std::to_string(kMostMoonRows)};
  return {};
}

MoonTimes TimesOf(const MoonRequest& request, const UtcInstant& now) {
  if (request.at) return {*request.at, 0, 1};
  // An incomplete span falls back to a single row at now; the step test also keeps zero out of the
  // division below.
  if (!request.from || !request.to || request.step_seconds <= 0) return {now, 0, 1};
  const std::int64_t span = NanosecondsBetween(*request.from, *request.to);
  return {*request.from, request.step_seconds,
          span / (request.step_seconds * kNanosecondsPerSecond) + 1};
}

}  // namespace emecalc

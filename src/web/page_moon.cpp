/*
 * Answers the Moon panel's requests as tab-separated lines of text. Both entry points read the
 * three input lines in the same way and put the problem lines first. They stop there when the time
 * is out of range or no station could be read. Otherwise MoonPanelValues lists the columns for one
 * instant, and MoonPanelDay gives the span, the windows and the sampled elevations of the
 * following 24 hours.
 */
#include "web/page_moon.h"

#include <optional>
#include <vector>

#include "astronomy/locator.h"
#include "astronomy/moon_columns.h"
#include "astronomy/moon_view.h"
#include "astronomy/moon_windows.h"
#include "astronomy/radio_path.h"
#include "astronomy/station.h"
#include "astronomy/utc_time.h"
#include "numbers/decimal_double.h"
#include "numbers/decimal_text.h"

namespace emecalc {
namespace {

// 1970-01-01T00:00:00Z in seconds since 2000-01-01T00:00:00Z.
constexpr std::int64_t kUnixEpoch = -946684800;
constexpr std::int64_t kDaySeconds = 86400;
// Divides the day evenly, so the last sample falls exactly on its end: 86400 / 600 = 144 steps,
// hence 145 elevation lines.
constexpr std::int64_t kElevationStep = 600;

// The panel's inputs, read; what could not be read is told in `problems`.
struct PanelInputs {
  // Empty both when the input was left blank and when it could not be read; only the second adds
  // to problems.
  std::optional<Station> station;
  std::optional<double> frequency_mhz;
  std::optional<Station> dx;
  std::string problems;
};

void AddProblem(std::string& problems, const char* input, const std::string& message) {
  problems += "problem\t";
  problems += input;
  problems += '\t';
  problems += message;
  problems += '\n';
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::optional<Station> ReadLocator(std::string_view text, const char* input,
                                   std::string& problems) {
  if (text.empty()) return std::nullopt;
  std::optional<Station> station = DecodeLocator(text);
  if (!station)
    AddProblem(problems, input,
               Quoted(text) +
                   " is not a Maidenhead locator of 4, 6 or 8 characters, such as JO60, JO60LJ "
                   "or JO60LJ42.");
  return station;
}

// A positive number of MHz, up to the highest frequency the radio path takes.
std::optional<double> ReadFrequency(std::string_view text, std::string& problems) {
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = ReadDecimalDouble(text);
  if (value && *value > 0 && *value <= kHighestFrequencyMhz) return value;
  // A positive value that gets here can only have failed the upper limit, so it gets the first
  // message; 0, -5 and unreadable text get the second.
  AddProblem(problems, "frequency",
             Quoted(text) + (value && *value > 0
                                 ? " MHz is beyond radio, above 1000000000 MHz."
                                 : " is not a frequency: a positive number of MHz, such as 144, "
                                   "432 or 1296."));
  return std::nullopt;
}

// The next line of the request, which loses it; the empty text at its end.
std::string_view TakeLine(std::string_view& request) {
  const std::size_t end = request.find('\n');
  const std::string_view line = request.substr(0, end);
  // Without a line feed the whole rest is the line. That case is handled apart because npos + 1
  // wraps to 0, which would remove nothing and hand the same line out again for the next input.
  request.remove_prefix(end == std::string_view::npos ? request.size() : end + 1);
  return line;
}

PanelInputs ReadInputs(std::string_view request) {
  PanelInputs inputs;
  // Each TakeLine consumes a line, so these statements must keep the order of the request:
  // locator, frequency, DX locator. Lines missing at the end read as empty inputs.
  inputs.station = ReadLocator(TakeLine(request), "locator", inputs.problems);
  inputs.frequency_mhz = ReadFrequency(TakeLine(request), inputs.problems);
  inputs.dx = ReadLocator(TakeLine(request), "dx", inputs.problems);
  return inputs;
}

// For example, 946684800 becomes 0, the start of 2000; earlier times become negative.
UtcInstant InstantOf(std::int64_t unix_seconds) { return {unix_seconds + kUnixEpoch, 0, 0}; }

// Whether the instants lie in the years the Moon is reckoned for; told when not.
bool WithinTheYears(const UtcInstant& first, const UtcInstant& last, std::string& problems) {
  if (IsWithinTheYears(first) && IsWithinTheYears(last)) return true;
  AddProblem(problems, "time",
             "The clock says " + UtcText(first) + ", outside the years " +
                 std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) +
                 " the Moon is reckoned for.");
  return false;
}

}  // namespace

std::string MoonPanelValues(std::string_view request, std::int64_t unix_seconds) {
  PanelInputs inputs = ReadInputs(request);
  std::string answer = std::move(inputs.problems);
  const UtcInstant time = InstantOf(unix_seconds);
  // The time is checked before the station, so that its problem is told even when no locator was
  // given.
  if (!WithinTheYears(time, time, answer) || !inputs.station) return answer;
  const MoonRow row = MoonRowAt(*inputs.station, inputs.dx, inputs.frequency_mhz, time);
  for (const MoonColumn& column : MoonColumnsOf(row)) {
    answer += "value\t";
    answer += column.label;
    answer += '\t';
    answer += column.value;
    answer += '\n';
  }
  return answer;
}

std::string MoonPanelDay(std::string_view request, std::int64_t unix_seconds) {
  PanelInputs inputs = ReadInputs(request);
  std::string answer = std::move(inputs.problems);
  const UtcInstant from = InstantOf(unix_seconds);
  const UtcInstant to = AddSeconds(from, kDaySeconds);
  // Both ends must lie within the years, because the elevation samples below run up to and
  // including the end.
  if (!WithinTheYears(from, to, answer) || !inputs.station) return answer;
  answer += "span\t" + UtcText(from) + '\t' + UtcText(to) + '\n';
  // The order sets the fields of each elevation line: the station's degrees first, then the DX
  // station's if there is one.
  std::vector<Station> stations = {*inputs.station};
  if (inputs.dx) stations.push_back(*inputs.dx);
  for (const MoonWindow& window : FindMoonWindows(stations, from, to, 0)) {
    answer += "window";
    for (const MoonColumn& column : WindowColumnsOf(window)) {
      answer += '\t';
      answer += column.value;
    }
    answer += '\n';
  }
  for (std::int64_t at = 0; at <= kDaySeconds; at += kElevationStep) {
    const UtcInstant time = AddSeconds(from, at);
    // Whole minutes, as the step is a multiple of 60 seconds: 0, 10, 20 and so on to 1440.
    answer += "elevation\t" + std::to_string(at / 60);
    for (const Station& station : stations)
      answer += '\t' + FixedDecimalText(ViewMoon(station, time).elevation_deg, 3);
    answer += '\n';
  }
  return answer;
}

}  // namespace emecalc

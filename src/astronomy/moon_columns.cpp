/*
 * Turns the Moon's computed values into named, labelled texts for output. MoonRowAt gathers the
 * views and the frequency into a row, and MoonColumnsOf formats that row; the optional DX view and
 * frequency decide which columns appear. WindowColumnsOf does the same for a time window. Rounding
 * happens only here, in the small formatting helpers, so the row itself keeps full precision.
 */
#include "astronomy/moon_columns.h"

#include <cstdint>

#include "astronomy/radio_path.h"
#include "numbers/decimal_text.h"

namespace emecalc {
namespace {

// The value with a fixed number of decimals; never "-0.000".
std::string Fixed(double value, int decimals) {
  std::string written = FixedDecimalText(value, decimals);
  // Only a text made up of nothing but minus, zeros and point loses its sign: "-0.000" becomes
  // "0.000", while "-0.001" stays.
  if (written.front() == '-' && written.find_first_not_of("-0.") == std::string::npos)
    written.erase(0, 1);
  return written;
}

// A path loss with 7 significant digits: the digits the solve takes, so that a loss typed as
// written here is the one it takes.
std::string SevenDigits(double value) { return SignificantDigitsText(value, 7); }

// An azimuth of 0 to 360 degrees, 360 itself written as 0 once rounded.
std::string Azimuth(double degrees) {
  std::string text = Fixed(degrees, 3);
  // Compared after rounding, since 359.9996 is below 360 yet is written "360.000". The literal
  // matches the 3 decimals asked for above, so the two must change together.
  return text == "360.000" ? "0.000" : text;
}

// A duration in seconds: whole, or with the digits of its fraction that are not zero.
std::string DurationText(const UtcInstant& start, const UtcInstant& end) {
  // The nanosecond difference may be negative and borrows from the seconds: from 10.9 s to 12.4 s
  // is 2000000000 - 500000000, or 1.5 s. The end must not precede the start, or the remainder
  // below would carry a minus sign.
  std::int64_t nanoseconds =
      (end.seconds - start.seconds) * 1000000000 + (end.nanoseconds - start.nanoseconds);
  std::string text = std::to_string(nanoseconds / 1000000000);
  std::int64_t fraction = nanoseconds % 1000000000;
  if (fraction == 0) return text;
  std::string digits = std::to_string(fraction);
  // Restores the leading zeros that to_string drops: 50000000 ns becomes "050000000", then "05"
  // once the trailing zeros go, so 1.05 s is not written as 1.5.
  digits.insert(0, 9 - digits.size(), '0');
  digits.erase(digits.find_last_not_of('0') + 1);
  return text + "." + digits;
}

}  // namespace

MoonRow MoonRowAt(const Station& station, const std::optional<Station>& dx,
                  std::optional<double> frequency_mhz, const UtcInstant& time) {
  MoonRow row;
  row.time = time;
  row.view = ViewMoon(station, time);
  if (dx) row.dx = ViewMoon(*dx, time);
  row.frequency_mhz = frequency_mhz;
  return row;
}

std::vector<MoonColumn> MoonColumnsOf(const MoonRow& row) {
  const MoonView& view = row.view;
  std::vector<MoonColumn> columns = {
      {"time_utc", "Time (UTC)", UtcText(row.time), true},
      {"azimuth_deg", "Azimuth (deg)", Azimuth(view.azimuth_deg)},
      {"elevation_deg", "Elevation (deg)", Fixed(view.elevation_deg, 3)},
      {"declination_deg", "Declination (deg)", Fixed(view.declination_deg, 3)},
      {"distance_km", "Distance (km)", Fixed(view.distance_km, 1)},
  };
  const std::optional<double>& f = row.frequency_mhz;
  if (f) {
    columns.push_back(
        {"path_loss_db", "Path loss (dB)", SevenDigits(EchoPathLossDb(*f, view.distance_km))});
    columns.push_back(
        {"doppler_hz", "Doppler (Hz)", Fixed(EchoDopplerHz(*f, view.range_rate_m_s), 1)});
  }
  // Needs no frequency, so it stands outside the condition: 384400 km gives "2.5644".
  columns.push_back(
      {"echo_delay_s", "Echo delay (s)", Fixed(EchoDelaySeconds(view.distance_km), 4)});
  if (row.dx) {
    const MoonView& dx = *row.dx;
    columns.push_back({"dx_azimuth_deg", "DX azimuth (deg)", Azimuth(dx.azimuth_deg)});
    columns.push_back({"dx_elevation_deg", "DX elevation (deg)", Fixed(dx.elevation_deg, 3)});
    columns.push_back({"dx_distance_km", "DX distance (km)", Fixed(dx.distance_km, 1)});
    // The frequency is tested a second time so that the DX losses and shifts follow the DX
    // direction, which keeps the column order fixed.
    if (f) {
      columns.push_back({"dx_path_loss_db", "DX path loss (dB)",
                         SevenDigits(TwoStationPathLossDb(*f, view.distance_km, dx.distance_km))});
      columns.push_back(
          {"dx_doppler_hz", "DX Doppler (Hz)",
           Fixed(TwoStationDopplerHz(*f, view.range_rate_m_s, dx.range_rate_m_s), 1)});
    }
  }
  return columns;
}

std::vector<MoonColumn> WindowColumnsOf(const MoonWindow& window) {
  return {
      {"start_utc", "Start (UTC)", UtcText(window.start), true},
      {"end_utc", "End (UTC)", UtcText(window.end), true},
      {"duration_s", "Duration (s)", DurationText(window.start, window.end)},
  };
}

std::string PathLossText(const MoonRow& row) {
  // Uses the same functions and rounding as the path loss columns, so the text equals the row's
  // dx_path_loss_db or path_loss_db. The frequency is dereferenced without a test.
  const double loss =
      row.dx ? TwoStationPathLossDb(*row.frequency_mhz, row.view.distance_km, row.dx->distance_km)
             : EchoPathLossDb(*row.frequency_mhz, row.view.distance_km);
  return SevenDigits(loss);
}

}  // namespace emecalc

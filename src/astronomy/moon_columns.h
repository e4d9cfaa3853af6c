#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astronomy/moon_view.h"
#include "astronomy/moon_windows.h"
#include "astronomy/station.h"
#include "astronomy/utc_time.h"

namespace emecalc {

// The Moon from the station (and the DX station) at one time: a row of the Moon's values as
// the command line writes it and the page shows it.
struct MoonRow {
  UtcInstant time;
  MoonView view;
  std::optional<MoonView> dx;           // with a DX station
  std::optional<double> frequency_mhz;  // with a frequency: the path losses and Doppler shifts
};

MoonRow MoonRowAt(const Station& station, const std::optional<Station>& dx,
                  std::optional<double> frequency_mhz, const UtcInstant& time);

// One value of a row or a window, with its name (a CSV header, a JSON key), its label and its
// text.
struct MoonColumn {
  const char* name;      // "azimuth_deg"
  const char* label;     // "Azimuth (deg)"
  std::string value;     // "123.456"
  bool is_text = false;  // a date, not a number
};

// The row's values in their order: time_utc, azimuth_deg, elevation_deg, declination_deg,
// distance_km, path_loss_db and doppler_hz with a frequency, echo_delay_s, then with a DX
// station dx_azimuth_deg, dx_elevation_deg, dx_distance_km, and dx_path_loss_db and
// dx_doppler_hz with a frequency. Angles with 3 decimals (never "-0.000", an azimuth never
// "360.000"), distances with 1, path losses with 7 significant digits, Doppler shifts with 1
// decimal, the echo delay with 4.
std::vector<MoonColumn> MoonColumnsOf(const MoonRow& row);

// A window's values: start_utc, end_utc and duration_s (whole seconds, or with the digits of
// the fraction that are not zero).
std::vector<MoonColumn> WindowColumnsOf(const MoonWindow& window);

// The path loss as a solve takes it: the echo's, or the two stations' with a DX station, with
// the 7 significant digits of the row. The row has a frequency.
std::string PathLossText(const MoonRow& row);

}  // namespace emecalc

// The WebAssembly side of the JavaScript module: the C interface itself (linked from the
// library), the layout of its solution record, which index.js reads from the module's memory,
// and the Moon's functions with their records as arrays of doubles and their times as POSIX
// seconds in a double (exact for every second of the years the library reckons with), which
// JavaScript passes without BigInt.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "library/emecalc.h"

namespace {

emecalc_station StationOf(const double* station) { return {station[0], station[1], station[2]}; }

// A time of whole POSIX seconds in a double; one that is no whole number, or far outside any
// year, stays outside the library's years.
emecalc_time TimeOf(double seconds, int nanoseconds) {
  constexpr double kFar = 1e15;
  if (!(std::fabs(seconds) < kFar) || std::floor(seconds) != seconds) return {INT64_MAX, 0};
  return {static_cast<int64_t>(seconds), nanoseconds};
}

void WriteView(const emecalc_moon_view& view, double* out) {
  out[0] = view.azimuth_deg;
  out[1] = view.elevation_deg;
  out[2] = view.declination_deg;
  out[3] = view.distance_km;
  out[4] = view.range_rate_m_s;
}

}  // namespace

extern "C" {

// The record's size (field 0) and the offsets of value, unknown, error, location, message and
// cause (fields 1 to 6); -1 for any other field.
EMSCRIPTEN_KEEPALIVE int emecalc_module_solution_layout(int field) {
  constexpr std::size_t kLayout[] = {sizeof(emecalc_solution),
                                     offsetof(emecalc_solution, value),
                                     offsetof(emecalc_solution, unknown),
                                     offsetof(emecalc_solution, error),
                                     offsetof(emecalc_solution, location),
                                     offsetof(emecalc_solution, message),
                                     offsetof(emecalc_solution, cause)};
  if (field < 0 || field >= static_cast<int>(std::size(kLayout))) return -1;
  return static_cast<int>(kLayout[field]);
}

// emecalc_read_locator into three doubles: latitude, longitude, height.
EMSCRIPTEN_KEEPALIVE int emecalc_module_read_locator(const char* locator, double* out) {
  emecalc_station station{};
  const int status = emecalc_read_locator(locator, &station);
  if (status == EMECALC_SOLVED) {
    out[0] = station.latitude_deg;
    out[1] = station.longitude_deg;
    out[2] = station.height_m;
  }
  return status;
}

// emecalc_read_time into two doubles: POSIX seconds, nanoseconds.
EMSCRIPTEN_KEEPALIVE int emecalc_module_read_time(const char* text, double* out) {
  emecalc_time time{};
  const int status = emecalc_read_time(text, &time);
  if (status == EMECALC_SOLVED) {
    out[0] = static_cast<double>(time.seconds);
    out[1] = time.nanoseconds;
  }
  return status;
}

// emecalc_moon_at for stations of three doubles (dx may be NULL), into 15 doubles: the view
// from the station (azimuth, elevation, declination, distance, range rate), the view from the
// DX station, the path loss, Doppler shift and delay of the station's echo, and the path loss
// and Doppler shift of the path to the DX station.
EMSCRIPTEN_KEEPALIVE int emecalc_module_moon_at(const double* station, const double* dx,
                                                double frequency_mhz, double seconds,
                                                int nanoseconds, double* out) {
  const emecalc_station here = StationOf(station);
  const emecalc_station there = dx != nullptr ? StationOf(dx) : emecalc_station{};
  emecalc_moon moon{};
  const int status = emecalc_moon_at(&here, dx != nullptr ? &there : nullptr, frequency_mhz,
                                     TimeOf(seconds, nanoseconds), &moon);
  if (status != EMECALC_SOLVED) return status;
  WriteView(moon.view, out);
  WriteView(moon.dx_view, out + 5);
  out[10] = moon.path_loss_db;
  out[11] = moon.doppler_hz;
  out[12] = moon.echo_delay_s;
  out[13] = moon.dx_path_loss_db;
  out[14] = moon.dx_doppler_hz;
  return status;
}

// emecalc_moon_windows for stations of three doubles (dx may be NULL): the first `capacity`
// windows as four doubles each (start seconds and nanoseconds, end seconds and nanoseconds),
// and the number of them all in *count.
EMSCRIPTEN_KEEPALIVE int emecalc_module_moon_windows(const double* station, const double* dx,
                                                     double from_seconds, int from_nanoseconds,
                                                     double to_seconds, int to_nanoseconds,
                                                     double minimum_elevation_deg, double* out,
                                                     int capacity, int* count) {
  const emecalc_station here = StationOf(station);
  const emecalc_station there = dx != nullptr ? StationOf(dx) : emecalc_station{};
  std::vector<emecalc_window> windows;
  try {
    windows.resize(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
  } catch (const std::bad_alloc&) {
    return EMECALC_OUT_OF_MEMORY;
  }
  std::size_t found = 0;
  const int status = emecalc_moon_windows(&here, dx != nullptr ? &there : nullptr,
                                          TimeOf(from_seconds, from_nanoseconds),
                                          TimeOf(to_seconds, to_nanoseconds), minimum_elevation_deg,
                                          windows.data(), windows.size(), &found);
  for (std::size_t i = 0; i < windows.size() && i < found; ++i) {
    out[4 * i] = static_cast<double>(windows[i].start.seconds);
    out[4 * i + 1] = windows[i].start.nanoseconds;
    out[4 * i + 2] = static_cast<double>(windows[i].end.seconds);
    out[4 * i + 3] = windows[i].end.nanoseconds;
  }
  *count = static_cast<int>(found);
  return status;
}

}  // extern "C"

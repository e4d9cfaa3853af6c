/*
 * Converts between Python values and the C interface's structs for the Moon functions, and turns
 * their status codes into Python exceptions. Tuples become structs on the stack, go to the C
 * function, and the answer comes back as new Python values; nothing is kept between calls. Only
 * the window search gives up the interpreter's lock, and its status is judged once the lock is
 * held again.
 */
#include "python/python_moon.h"

#include <pybind11/stl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "library/emecalc.h"

namespace py = pybind11;

namespace emecalc {
namespace {

// A station as (latitude_deg, longitude_deg, height_m).
using StationTuple = std::tuple<double, double, double>;
// A time as (POSIX seconds, nanoseconds).
using TimeTuple = std::tuple<std::int64_t, std::int32_t>;

// Fills the struct by position, so the tuple's order must stay that of the struct's fields: all
// three are doubles, and a swap would compile unnoticed.
emecalc_station StationOf(const StationTuple& station) {
  return {std::get<0>(station), std::get<1>(station), std::get<2>(station)};
}

emecalc_time TimeOf(const TimeTuple& time) { return {std::get<0>(time), std::get<1>(time)}; }

TimeTuple TupleOf(const emecalc_time& time) { return {time.seconds, time.nanoseconds}; }

// Raises the Python error of a Moon function's status; nothing for EMECALC_SOLVED.
void RaiseFor(int status, const char* what) {
  if (status == EMECALC_SOLVED) return;
  // pybind11 turns std::bad_alloc into Python's MemoryError. Any status not named here becomes a
  // ValueError with the caller's text.
  if (status == EMECALC_OUT_OF_MEMORY) throw std::bad_alloc();
  throw py::value_error(what);
}

// Shared by MoonAt and MoonWindows. RaiseFor gets a status and not the argument that was refused,
// so the text lists the limits of both.
constexpr const char* kOutOfRange =
    "a station, the frequency, the elevation or a time is outside its range: latitude -90 to "
    "90, longitude -180 to 180, a finite height, a positive frequency, an elevation of -90 to "
    "90, the years 1900 to 2100, the start not after the end";

py::tuple ViewTuple(const emecalc_moon_view& view) {
  return py::make_tuple(view.azimuth_deg, view.elevation_deg, view.declination_deg,
                        view.distance_km, view.range_rate_m_s);
}

// The Moon for the station (and dx) at the time: (view, dx_view or None, path_loss_db,
// doppler_hz, echo_delay_s, dx_path_loss_db or None, dx_doppler_hz or None), each view
// (azimuth, elevation, declination, distance, range rate).
py::tuple MoonAt(const StationTuple& station, const std::optional<StationTuple>& dx,
                 double frequency_mhz, const TimeTuple& time) {
  const emecalc_station here = StationOf(station);
  // Without dx this stays zeroed and is not passed on: the call gets a null pointer instead,
  // because latitude 0, longitude 0 is itself a valid station.
  const emecalc_station there = dx ? StationOf(*dx) : emecalc_station{};
  emecalc_moon moon{};
  RaiseFor(emecalc_moon_at(&here, dx ? &there : nullptr, frequency_mhz, TimeOf(time), &moon),
           kOutOfRange);
  // Typed as py::object so that both arms of the conditionals below have a common type to convert
  // to.
  const py::object none = py::none();
  return py::make_tuple(ViewTuple(moon.view), dx ? ViewTuple(moon.dx_view) : none,
                        moon.path_loss_db, moon.doppler_hz, moon.echo_delay_s,
                        dx ? py::float_(moon.dx_path_loss_db) : none,
                        dx ? py::float_(moon.dx_doppler_hz) : none);
}

// The windows from..to, each (start, end), searched without the interpreter's lock.
std::vector<std::tuple<TimeTuple, TimeTuple>> MoonWindows(const StationTuple& station,
                                                          const std::optional<StationTuple>& dx,
                                                          const TimeTuple& from,
                                                          const TimeTuple& to,
                                                          double minimum_elevation_deg) {
  const emecalc_station here = StationOf(station);
  const emecalc_station there = dx ? StationOf(*dx) : emecalc_station{};
  // About one window a day, and room to spare; a longer list is asked for again whole.
  const double days = static_cast<double>(std::get<0>(to) - std::get<0>(from)) / 86400;
  // A span of 30 days gives 34 slots. An empty, reversed or million-day span gives 4, so that an
  // extreme time does not size the buffer before the C call has judged it.
  std::vector<emecalc_window> windows(days > 0 && days < 1e6 ? static_cast<std::size_t>(days) + 4
                                                             : 4);
  std::size_t count = 0;
  int status = 0;
  {
    const py::gil_scoped_release unlocked;
    // A count above the buffer's size is the length needed: with 34 slots and a count of 40, the
    // buffer grows to 40 and the whole search runs again. An error status ends the loop at once.
    for (;;) {
      status = emecalc_moon_windows(&here, dx ? &there : nullptr, TimeOf(from), TimeOf(to),
                                    minimum_elevation_deg, windows.data(), windows.size(), &count);
      if (status != EMECALC_SOLVED || count <= windows.size()) break;
      windows.resize(count);
    }
  }
  RaiseFor(status, kOutOfRange);
  std::vector<std::tuple<TimeTuple, TimeTuple>> found;
  found.reserve(count);
  // The buffer is usually longer than the list, so count, not windows.size(), bounds the copy.
  for (std::size_t i = 0; i < count; ++i)
    found.emplace_back(TupleOf(windows[i].start), TupleOf(windows[i].end));
  return found;
}

// Texts end at their first NUL in C; one that holds a NUL is none of these forms.
bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

StationTuple ReadLocator(const std::string& locator) {
  emecalc_station station{};
  // The NUL test comes first, since c_str() would otherwise pass "JO65" for a text that goes on
  // after a NUL.
  if (HoldsNul(locator) || emecalc_read_locator(locator.c_str(), &station) != EMECALC_SOLVED)
    throw py::value_error(py::repr(py::str(locator)).cast<std::string>() +
                          " is not a Maidenhead locator of 4, 6 or 8 characters");
  return {station.latitude_deg, station.longitude_deg, station.height_m};
}

TimeTuple ReadTime(const std::string& text) {
  emecalc_time time{};
  // A text with a NUL takes the unreadable status without a call, and so gets the same message as
  // any other malformed time.
  const int status = HoldsNul(text) ? EMECALC_UNREADABLE : emecalc_read_time(text.c_str(), &time);
  const std::string shown = py::repr(py::str(text)).cast<std::string>();
  if (status == EMECALC_OUT_OF_RANGE)
    throw py::value_error(shown + " lies outside the years 1900 to 2100");
  if (status != EMECALC_SOLVED)
    throw py::value_error(shown + " is not a UTC time such as 2027-01-03T20:00Z");
  return TupleOf(time);
}

std::string FormatTime(const TimeTuple& time) {
  std::array<char, EMECALC_TIME_TEXT_SIZE> text{};
  const std::size_t length = emecalc_format_time(TimeOf(time), text.data(), text.size());
  // A length of 0 is the failure signal here; otherwise the length bounds the returned string.
  if (length == 0) throw py::value_error("the time lies outside the years 1900 to 2100");
  return {text.data(), length};
}

}  // namespace

// No argument has a default, so a caller must pass dx even when there is no second station, as
// None. The optional and the list of windows convert through pybind11/stl.h.
void AddMoonFunctions(py::module_& module) {
  module.def("moon_at", &MoonAt, py::arg("station"), py::arg("dx"), py::arg("frequency_mhz"),
             py::arg("time"));
  module.def("moon_windows", &MoonWindows, py::arg("station"), py::arg("dx"), py::arg("start"),
             py::arg("end"), py::arg("minimum_elevation_deg"));
  module.def("read_locator", &ReadLocator, py::arg("locator"));
  module.def("read_time", &ReadTime, py::arg("text"));
  module.def("format_time", &FormatTime, py::arg("time"));
}

}  // namespace emecalc

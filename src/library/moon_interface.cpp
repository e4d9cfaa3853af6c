// The C interface's Moon: each function checks its arguments, converts the C records to the
// astronomy library's own and back, under the floating-point mode the library needs, and lets
// no C++ exception out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "astronomy/locator.h"
#include "astronomy/moon_view.h"
#include "astronomy/moon_windows.h"
#include "astronomy/radio_path.h"
#include "astronomy/station.h"
#include "astronomy/utc_time.h"
#include "library/emecalc.h"
#include "library/floating_point_mode.h"

namespace emecalc {
namespace {

// POSIX time of 2000-01-01T00:00:00Z, the astronomy library's epoch.
constexpr std::int64_t kPosixSecondsAt2000 = 946684800;
constexpr std::int32_t kNanosecondsPerSecond = 1000000000;

// Heights need only be finite, while the poles and the 180 degree meridian count as valid. NaN and
// the infinities fail here, before any astronomy is done with them.
bool IsValidStation(const emecalc_station& station) {
  return std::isfinite(station.latitude_deg) && std::fabs(station.latitude_deg) <= 90 &&
         std::isfinite(station.longitude_deg) && std::fabs(station.longitude_deg) <= 180 &&
         std::isfinite(station.height_m);
}

// Fills the fields by position, so their order must stay latitude, longitude, height. It checks
// nothing: callers run IsValidStation first.
Station StationOf(const emecalc_station& station) {
  return {station.latitude_deg, station.longitude_deg, station.height_m};
}

// The instant of a C time, with as many digits of a fraction as its nanoseconds need; nothing
// for nanoseconds outside a second or a time beyond the years the library reckons with (and
// beyond any that POSIX seconds could overflow in).
std::optional<UtcInstant> InstantOf(const emecalc_time& time) {
  if (time.nanoseconds < 0 || time.nanoseconds >= kNanosecondsPerSecond) return std::nullopt;
  constexpr std::int64_t kFarEnough = std::int64_t{1} << 40;  // some 35,000 years
  // This must come before the subtraction below, which could overflow for seconds near the lowest
  // 64-bit value.
  if (time.seconds < -kFarEnough || time.seconds > kFarEnough) return std::nullopt;
  UtcInstant instant;
  instant.seconds = time.seconds - kPosixSecondsAt2000;
  instant.nanoseconds = time.nanoseconds;
  // Strips trailing zeros from the nine nanosecond digits: 250000000 loses seven and leaves 2
  // digits (.25), while 1 keeps all 9. Whole seconds get none.
  int digits = time.nanoseconds == 0 ? 0 : 9;
  for (std::int32_t rest = time.nanoseconds; digits > 0 && rest % 10 == 0; rest /= 10) --digits;
  instant.fraction_digits = digits;
  // The finer limit on years works on the library's own instant, so it can only be tested once
  // that is filled in.
  if (!IsWithinTheYears(instant)) return std::nullopt;
  return instant;
}

// Undoes the epoch shift of InstantOf. The number of fraction digits has no place in the C record
// and is dropped.
emecalc_time TimeOf(const UtcInstant& instant) {
  return {instant.seconds + kPosixSecondsAt2000, instant.nanoseconds};
}

emecalc_moon_view ViewOf(const MoonView& view) {
  return {view.azimuth_deg, view.elevation_deg, view.declination_deg, view.distance_km,
          view.range_rate_m_s};
}

}  // namespace
}  // namespace emecalc

extern "C" {

// Writes the station only when the locator decodes; on the other returns the caller's record keeps
// its old content.
int emecalc_read_locator(const char* locator, emecalc_station* station) {
  if (locator == nullptr || station == nullptr) return EMECALC_NULL_ARGUMENT;
  // Named so that it lives until the function returns; an unnamed temporary would end with its own
  // statement, before the decoding below.
  const emecalc::FloatingPointMode mode;
  const std::optional<emecalc::Station> decoded = emecalc::DecodeLocator(locator);
  if (!decoded) return EMECALC_UNREADABLE;
  *station = {decoded->latitude_deg, decoded->longitude_deg, decoded->height_m};
  return EMECALC_SOLVED;
}

// Keeps the two failures apart: text that is no time at all, and a time outside the accepted
// range. The caller's record is written only for Ok.
int emecalc_read_time(const char* text, emecalc_time* time) {
  if (text == nullptr || time == nullptr) return EMECALC_NULL_ARGUMENT;
  const emecalc::TimeReading reading = emecalc::ReadUtcInstant(text);
  switch (reading.status) {
    case emecalc::TimeStatus::Ok:
      *time = emecalc::TimeOf(reading.instant);
      return EMECALC_SOLVED;
    case emecalc::TimeStatus::OutOfRange:
      return EMECALC_OUT_OF_RANGE;
    case emecalc::TimeStatus::NotATime:
      break;
  }
  return EMECALC_UNREADABLE;
}

// Returns the length of the text without its terminator, even when the buffer is too small, so a
// result of size or more tells the caller that the text was cut. A null text or a size of 0 only
// asks for the length. A result of 0 means that no text could be made.
size_t emecalc_format_time(emecalc_time time, char* text, size_t size) {
  const std::optional<emecalc::UtcInstant> instant = emecalc::InstantOf(time);
  if (!instant) {
    // Leaves an empty string rather than the buffer's old content, for callers that print it
    // without looking at the result.
    if (size > 0 && text != nullptr) text[0] = '\0';
    return 0;
  }
  char formatted[EMECALC_TIME_TEXT_SIZE] = {};
  std::size_t length = 0;
  try {
    const std::string written = emecalc::UtcText(*instant);
    // Holds back one byte of the zero-filled buffer, so the text in it stays terminated.
    length = std::min(written.size(), sizeof formatted - 1);
    std::memcpy(formatted, written.data(), length);
  } catch (const std::bad_alloc&) {
    length = 0;  // the one text there is no room to make
  }
  // The test for a size of 0 also guards size - 1, which would wrap around to a huge count. With a
  // size of 5, a 20-character text gives 4 characters and a terminator, and the result is still
  // 20.
  if (size > 0 && text != nullptr) {
    const std::size_t copied = std::min(length, size - 1);
    std::memcpy(text, formatted, copied);
    text[copied] = '\0';
  }
  return length;
}

// The second station is optional: with a null dx its view, path loss and Doppler shift stay zero
// from the clearing of the record. All checks come before that clearing, so a refused call leaves
// the record as it was.
int emecalc_moon_at(const emecalc_station* station, const emecalc_station* dx, double frequency_mhz,
                    emecalc_time time, emecalc_moon* out) {
  if (station == nullptr || out == nullptr) return EMECALC_NULL_ARGUMENT;
  const std::optional<emecalc::UtcInstant> instant = emecalc::InstantOf(time);
  // The instant is tested here because it is dereferenced below without another look.
  if (!emecalc::IsValidStation(*station) || (dx != nullptr && !emecalc::IsValidStation(*dx)) ||
      !(std::isfinite(frequency_mhz) && frequency_mhz > 0) || !instant)
    return EMECALC_OUT_OF_RANGE;
  const emecalc::FloatingPointMode mode;
  const emecalc::MoonView view = emecalc::ViewMoon(emecalc::StationOf(*station), *instant);
  *out = {};
  out->view = emecalc::ViewOf(view);
  out->path_loss_db = emecalc::EchoPathLossDb(frequency_mhz, view.distance_km);
  out->doppler_hz = emecalc::EchoDopplerHz(frequency_mhz, view.range_rate_m_s);
  out->echo_delay_s = emecalc::EchoDelaySeconds(view.distance_km);
  if (dx != nullptr) {
    // Uses the same instant as the first view, since the two-station figures combine both
    // distances and both range rates.
    const emecalc::MoonView dx_view = emecalc::ViewMoon(emecalc::StationOf(*dx), *instant);
    out->dx_view = emecalc::ViewOf(dx_view);
    out->dx_path_loss_db =
        emecalc::TwoStationPathLossDb(frequency_mhz, view.distance_km, dx_view.distance_km);
    out->dx_doppler_hz =
        emecalc::TwoStationDopplerHz(frequency_mhz, view.range_rate_m_s, dx_view.range_rate_m_s);
  }
  return EMECALC_SOLVED;
}

// The count receives the number of windows found, which may exceed capacity. A caller can
// therefore pass null windows with a capacity of 0 to learn the number, then call again with
// enough room. Count and windows are written only when the search succeeds.
int emecalc_moon_windows(const emecalc_station* station, const emecalc_station* dx,
                         emecalc_time from, emecalc_time to, double minimum_elevation_deg,
                         emecalc_window* windows, size_t capacity, size_t* count) {
  if (station == nullptr || count == nullptr || (windows == nullptr && capacity > 0))
    return EMECALC_NULL_ARGUMENT;
  const std::optional<emecalc::UtcInstant> first = emecalc::InstantOf(from);
  const std::optional<emecalc::UtcInstant> last = emecalc::InstantOf(to);
  // The elevation test is written as a negated comparison so that NaN is refused too. Both
  // instants must be known to exist before IsBefore dereferences them.
  if (!emecalc::IsValidStation(*station) || (dx != nullptr && !emecalc::IsValidStation(*dx)) ||
      !(std::fabs(minimum_elevation_deg) <= 90) || !first || !last ||
      emecalc::IsBefore(*last, *first))
    return EMECALC_OUT_OF_RANGE;
  const emecalc::FloatingPointMode mode;
  try {
    // The station list allocates memory, so it is built inside the try along with the search.
    std::vector<emecalc::Station> stations = {emecalc::StationOf(*station)};
    if (dx != nullptr) stations.push_back(emecalc::StationOf(*dx));
    const std::vector<emecalc::MoonWindow> found =
        emecalc::FindMoonWindows(stations, *first, *last, minimum_elevation_deg);
    // Stops at the smaller of the two numbers: 5 windows found with a capacity of 3 fill 3
    // records, and the count still says 5.
    for (std::size_t k = 0; k < found.size() && k < capacity; ++k)
      windows[k] = {emecalc::TimeOf(found[k].start), emecalc::TimeOf(found[k].end)};
    *count = found.size();
  } catch (const std::bad_alloc&) {
    return EMECALC_OUT_OF_MEMORY;
  }
  return EMECALC_SOLVED;
}

}  // extern "C"

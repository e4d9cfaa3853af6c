#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emecalc {

// An instant of UTC: whole seconds of the civil calendar (86,400 a day) since
// 2000-01-01T00:00:00Z, and a fraction of a second. A leap second (23:59:60) has no place.
struct UtcInstant {
  std::int64_t seconds = 0;      // may be negative: before 2000
  std::int32_t nanoseconds = 0;  // 0 to 999,999,999
  int fraction_digits = 0;       // the digits of the fraction the instant is written with, 0 to 9
};

// The calendar years the program reckons with; the lunar series is fitted to about these.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;

// The instant lies in the years kFirstYear to kLastYear.
bool IsWithinTheYears(const UtcInstant& instant);

// What reading a time found.
enum class TimeStatus {
  Ok,
  NotATime,    // not YYYY-MM-DDTHH:MM[:SS[.F]] with Z or +00:00, or no such day or hour
  OutOfRange,  // a real date, outside the years kFirstYear to kLastYear
};

struct TimeReading {
  TimeStatus status = TimeStatus::NotATime;
  UtcInstant instant;
};

// Reads an ISO 8601 instant of UTC: 2027-01-03T20:00Z, 2027-01-03T20:00:00Z,
// 2027-01-03T20:00:00.5Z, with +00:00 for the Z or a blank for the T; 't' and 'z' too. The
// fraction has 1 to 9 digits and keeps them for the writing.
TimeReading ReadUtcInstant(std::string_view text);

// YYYY-MM-DDTHH:MM:SSZ, with the fraction's digits before the Z when the instant has some.
std::string UtcText(const UtcInstant& instant);

// The days from 2000-01-01 to the date of the proleptic Gregorian calendar (month 1 to 12).
std::int64_t DaysSince2000(std::int64_t year, int month, int day);

// The instant whole seconds later (or earlier), its fraction kept.
UtcInstant AddSeconds(const UtcInstant& instant, std::int64_t seconds);

// b - a in seconds, as a double: exact to well below a microsecond over the program's years.
double SecondsBetween(const UtcInstant& a, const UtcInstant& b);

// a before b.
bool IsBefore(const UtcInstant& a, const UtcInstant& b);

// TAI - UTC in whole seconds on the instant's date: 10 before 1972, then one more at each
// leap second up to the 37 of 2017-01-01, which holds after it.
int LeapSeconds(const UtcInstant& instant);

// The two time scales of the Moon's position, as seconds since the epoch J2000.0
// (2000-01-01T12:00:00 of each scale). UT1 is taken as UTC.
struct TimeScales {
  double ut1 = 0;  // the Earth's rotation
  double tt = 0;   // Terrestrial Time: UTC + the leap seconds + 32.184 s
};

TimeScales TimeScalesOf(const UtcInstant& instant);

}  // namespace emecalc

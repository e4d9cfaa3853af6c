/*
 * Reads, writes and compares UTC instants and converts them to the time scales the astronomy uses.
 * An instant counts seconds from 2000-01-01T00:00:00 with 86400 in every day, plus nanoseconds, so
 * leap seconds have no place in the count and enter only through the table that LeapSeconds
 * searches. ReadUtcInstant and UtcText pass between text and count by way of the two calendar
 * functions, which are inverses of each other.
 */
#include "astronomy/utc_time.h"

#include <array>

namespace emecalc {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int32_t kNanosecondsPerSecond = 1000000000;

// The days from 1970-01-01 to a date: the proleptic Gregorian calendar in eras of 400 years.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March, so a leap day falls at the end of its year; January and February
  // belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Integer division truncates toward zero, so negative years are shifted first: year -1 gives era
  // -1 and year 399 of it.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // With March as month 0, (153 m + 2) / 5 is the number of days before month m: for May, m = 2
  // gives 308 / 5 = 61, the 31 of March and the 30 of April.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 400 * 365 + 97 = 146097 days, and the constant moves the zero from 0000-03-01 to
  // 1970-01-01.
  return era * 146097 + day_of_era - 719468;
}

constexpr std::int64_t kDays1970To2000 = DaysFromCivil(2000, 1, 1);

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The date of a day counted from 1970-01-01: the inverse of DaysFromCivil.
constexpr CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes 146096
  // - 100 + 4 - 1 = 145999 and so year 399; without the last correction it would give 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Undoes the month formula: day 61 gives 307 / 153 = 2, which is May, and the line below makes
  // it the 1st.
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const auto day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const auto month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The dates from which TAI - UTC grew by a second: 11 s from 1972-07-01 to 37 s from 2017.
struct LeapStep {
  std::int64_t day;  // days since 2000-01-01
  int tai_minus_utc;
};

constexpr LeapStep Step(std::int64_t year, int month, int seconds) {
  return {DaysFromCivil(year, month, 1) - kDays1970To2000, seconds};
}

// Must stay in ascending order, because LeapSeconds keeps the last step that is not after the day.
constexpr std::array<LeapStep, 28> kLeapSteps = {{
    Step(1972, 1, 10), Step(1972, 7, 11), Step(1973, 1, 12), Step(1974, 1, 13), Step(1975, 1, 14),
    Step(1976, 1, 15), Step(1977, 1, 16), Step(1978, 1, 17), Step(1979, 1, 18), Step(1980, 1, 19),
    Step(1981, 7, 20), Step(1982, 7, 21), Step(1983, 7, 22), Step(1985, 7, 23), Step(1988, 1, 24),
    Step(1990, 1, 25), Step(1991, 1, 26), Step(1992, 7, 27), Step(1993, 7, 28), Step(1994, 7, 29),
    Step(1996, 1, 30), Step(1997, 7, 31), Step(1999, 1, 32), Step(2006, 1, 33), Step(2009, 1, 34),
    Step(2012, 7, 35), Step(2015, 7, 36), Step(2017, 1, 37),
}};

// TT - TAI, seconds.
constexpr double kTtMinusTai = 32.184;
// 2000-01-01T12:00:00: the epoch J2000.0, seconds after midnight.
constexpr double kJ2000Noon = 43200.0;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Rounds down where C++ truncates: one second before the epoch is day -1, not day 0, which lets
  // UtcText write it as 23:59:59 of 1999-12-31.
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// A cursor over the text being read.
struct Scan {
  std::string_view text;
  std::size_t at = 0;

  // Moves on only when the character matches, so a caller can try alternatives one after another.
  // Digits, by contrast, may stop partway through, after which the scan is given up.
  bool Take(char c) {
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool TakeEither(char a, char b) { return Take(a) || Take(b); }
  // Exactly `count` digits, or false.
  bool Digits(int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
      if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
      value = value * 10 + (text[at] - '0');
    }
    return true;
  }
  bool AtEnd() const { return at == text.size(); }
};

}  // namespace

std::int64_t DaysSince2000(std::int64_t year, int month, int day) {
  return DaysFromCivil(year, month, day) - kDays1970To2000;
}

bool IsWithinTheYears(const UtcInstant& instant) {
  // The range is half open: it runs up to, but does not include, the first midnight after
  // kLastYear.
  return instant.seconds >= DaysSince2000(kFirstYear, 1, 1) * kSecondsPerDay &&
         instant.seconds < DaysSince2000(kLastYear + 1, 1, 1) * kSecondsPerDay;
}

TimeReading ReadUtcInstant(std::string_view text) {
  // The instant is filled in only after the whole text has passed its checks, so an early return
  // carries no half-read time.
  TimeReading reading;
  Scan scan{text};
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!scan.Digits(4, year) || !scan.Take('-') || !scan.Digits(2, month) || !scan.Take('-') ||
      !scan.Digits(2, day))
    return reading;
  if (!scan.TakeEither('T', 't') && !scan.Take(' ')) return reading;
  if (!scan.Digits(2, hour) || !scan.Take(':') || !scan.Digits(2, minute)) return reading;
  std::int32_t nanoseconds = 0;
  int digits = 0;
  if (scan.Take(':')) {
    if (!scan.Digits(2, second)) return reading;
    if (scan.Take('.')) {
      for (; scan.at < text.size() && text[scan.at] >= '0' && text[scan.at] <= '9'; ++scan.at) {
        // The limit of nine digits also keeps the value at 999999999 or less, which fits in 32
        // bits.
        if (++digits > 9) return reading;
        nanoseconds = nanoseconds * 10 + (text[scan.at] - '0');
      }
      if (digits == 0) return reading;
      // Scales the digits read to nanoseconds: ".25" is 25 with two digits, and seven
      // multiplications make it 250000000.
      for (int k = digits; k < 9; ++k) nanoseconds *= 10;
    }
  }
  // The zone: Z, or the offset +00:00.
  if (!scan.TakeEither('Z', 'z')) {
    int offset_hours = 0;
    int offset_minutes = 0;
    if (!scan.Take('+') || !scan.Digits(2, offset_hours) || !scan.Take(':') ||
        !scan.Digits(2, offset_minutes) || offset_hours != 0 || offset_minutes != 0)
      return reading;
  }
  if (!scan.AtEnd()) return reading;
  // The month is tested before DaysInMonth, which uses it as an array index. A second of 60 is
  // refused, as the count has no place for a leap second.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return reading;
  reading.instant.seconds = DaysSince2000(year, month, day) * kSecondsPerDay +
                            std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
  reading.instant.nanoseconds = nanoseconds;
  reading.instant.fraction_digits = digits;
  reading.status = IsWithinTheYears(reading.instant) ? TimeStatus::Ok : TimeStatus::OutOfRange;
  return reading;
}

std::string UtcText(const UtcInstant& instant) {
  const std::int64_t days = FloorDiv(instant.seconds, kSecondsPerDay);
  const auto of_day = static_cast<int>(instant.seconds - days * kSecondsPerDay);
  const CivilDate date = CivilFromDays(days + kDays1970To2000);
  // The longest text is 30 characters: 19 for date and time, 10 for the point and nine digits, and
  // the Z.
  char text[40];
  int length = 0;
  // Writes the low digits from right to left with leading zeros; higher digits are dropped, so a
  // year must lie within 0 to 9999.
  const auto put = [&text, &length](std::int64_t value, int width) {
    for (int k = width - 1; k >= 0; --k) {
      text[length + k] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    length += width;
  };
  put(date.year, 4);
  text[length++] = '-';
  put(date.month, 2);
  text[length++] = '-';
  put(date.day, 2);
  text[length++] = 'T';
  put(of_day / 3600, 2);
  text[length++] = ':';
  put(of_day / 60 % 60, 2);
  text[length++] = ':';
  put(of_day % 60, 2);
  if (instant.fraction_digits > 0) {
    text[length++] = '.';
    std::int32_t fraction = instant.nanoseconds;
    // Cuts the nanoseconds back to the number of digits the instant carries, without rounding:
    // 250000000 with two digits is written as 25.
    for (int k = instant.fraction_digits; k < 9; ++k) fraction /= 10;
    put(fraction, instant.fraction_digits);
  }
  text[length++] = 'Z';
  return {text, static_cast<std::size_t>(length)};
}

UtcInstant AddSeconds(const UtcInstant& instant, std::int64_t seconds) {
  UtcInstant later = instant;
  later.seconds += seconds;
  return later;
}

double SecondsBetween(const UtcInstant& a, const UtcInstant& b) {
  // The whole seconds are subtracted as integers before the conversion, so large counts do not
  // cost the fraction its precision.
  return static_cast<double>(b.seconds - a.seconds) +
         static_cast<double>(b.nanoseconds - a.nanoseconds) / kNanosecondsPerSecond;
}

bool IsBefore(const UtcInstant& a, const UtcInstant& b) {
  return a.seconds < b.seconds || (a.seconds == b.seconds && a.nanoseconds < b.nanoseconds);
}

int LeapSeconds(const UtcInstant& instant) {
  const std::int64_t day = FloorDiv(instant.seconds, kSecondsPerDay);
  // Dates before the first step also get 10.
  int seconds = 10;
  for (const LeapStep& step : kLeapSteps)
    if (day >= step.day) seconds = step.tai_minus_utc;
  return seconds;
}

TimeScales TimeScalesOf(const UtcInstant& instant) {
  const double utc = static_cast<double>(instant.seconds) - kJ2000Noon +
                     static_cast<double>(instant.nanoseconds) / kNanosecondsPerSecond;
  // UTC stands in for UT1 in the first value. Both count from noon, so 2000-01-01T12:00:00 gives 0
  // and 0 + 32 + 32.184 = 64.184.
  return {utc, utc + LeapSeconds(instant) + kTtMinusTai};
}

}  // namespace emecalc

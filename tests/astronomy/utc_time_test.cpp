/*
 * Checks how UTC text becomes an instant, how it is written back, and how instants are stepped,
 * compared and turned into the TT and UT1 scales. An instant counts seconds from the start of
 * 2000, negative before it, with the fraction in nanoseconds. The later tests build their instants
 * with At, which ignores the reading's status, so they rest on the reading tests before them.
 */
#include "astronomy/utc_time.h"

#include <gtest/gtest.h>

namespace emecalc {
namespace {

struct TimeCase {
  const char* text;
  std::int64_t seconds;  // since 2000-01-01T00:00:00Z, worked out by hand
  std::int32_t nanoseconds;
  // The expected text has seconds even when none were typed, and keeps the typed number of
  // decimals: .250 stays .250. Nanoseconds alone cannot tell that from .25, so the instant has to
  // carry the number of decimals too.
  const char* written;
};

// 2027-01-03 is day 9864 since 2000-01-01 (27 years of 365 days, 7 leap days, 2 more days).
constexpr std::int64_t k2027Jan03 = 9864LL * 86400;

// The day counts include leap days: 1900 to 1999 has 36500 + 24 = 36524 days, and 2100-12-31 is
// 36525 + 364 = 36889.
TEST(UtcTime, ReadsEachFormOfAnInstantAndWritesItBack) {
  const TimeCase cases[] = {
      {"2027-01-03T20:00Z", k2027Jan03 + 72000, 0, "2027-01-03T20:00:00Z"},
      {"2027-01-03T20:00:00Z", k2027Jan03 + 72000, 0, "2027-01-03T20:00:00Z"},
      {"2027-01-03T20:00:00.5Z", k2027Jan03 + 72000, 500000000, "2027-01-03T20:00:00.5Z"},
      {"2027-01-03T20:00:00.250Z", k2027Jan03 + 72000, 250000000, "2027-01-03T20:00:00.250Z"},
      {"2027-01-03T20:00:00.000000001Z", k2027Jan03 + 72000, 1, "2027-01-03T20:00:00.000000001Z"},
      {"2027-01-03 20:00+00:00", k2027Jan03 + 72000, 0, "2027-01-03T20:00:00Z"},
      {"2027-01-03t23:59:59z", k2027Jan03 + 86399, 0, "2027-01-03T23:59:59Z"},
      {"2000-01-01T00:00Z", 0, 0, "2000-01-01T00:00:00Z"},
      {"1999-12-31T23:59:59Z", -1, 0, "1999-12-31T23:59:59Z"},
      {"2000-02-29T00:00Z", 59LL * 86400, 0, "2000-02-29T00:00:00Z"},
      {"1900-01-01T00:00Z", -36524LL * 86400, 0, "1900-01-01T00:00:00Z"},
      {"2100-12-31T23:59:59Z", 36889LL * 86400 + 86399, 0, "2100-12-31T23:59:59Z"},
  };
  for (const TimeCase& c : cases) {
    const TimeReading reading = ReadUtcInstant(c.text);
    // Fatal, since the fields below mean nothing after a failed reading.
    ASSERT_EQ(reading.status, TimeStatus::Ok) << c.text;
    EXPECT_EQ(reading.instant.seconds, c.seconds) << c.text;
    EXPECT_EQ(reading.instant.nanoseconds, c.nanoseconds) << c.text;
    EXPECT_EQ(UtcText(reading.instant), c.written) << c.text;
  }
}

// Second 60 is refused, so a leap second itself cannot be entered. Zero offset is accepted only as
// +00:00, not -00:00, and a tenth decimal is an error rather than being rounded.
TEST(UtcTime, RefusesWhatIsNotAnInstantOfUtc) {
  for (const char* text : {"2027-02-30T00:00Z",
                           "2027-01-03",
                           "20:00",
                           "2027-01-03T20:00",
                           "2027-13-01T00:00Z",
                           "2027-00-10T00:00Z",
                           "2027-01-00T00:00Z",
                           "2027-01-03T24:00Z",
                           "2027-01-03T20:60Z",
                           "2027-01-03T20:00:60Z",
                           "2027-01-03T20:00:00.Z",
                           "2027-01-03T20:00:00.1234567890Z",
                           "2027-01-03T20:00+01:00",
                           "2027-01-03T20:00-00:00",
                           "2027-01-03T20:00Z ",
                           "27-01-03T20:00Z",
                           "2027-1-3T20:00Z",
                           "1900-02-29T00:00Z",
                           "2027-01-03X20:00Z",
                           ""}) {
    EXPECT_EQ(ReadUtcInstant(text).status, TimeStatus::NotATime) << text;
  }
}

// These are well-formed dates, so they get a status of their own, apart from malformed text.
TEST(UtcTime, RefusesDatesOutside1900To2100) {
  for (const char* text : {"1899-12-31T23:59:59Z", "2101-01-01T00:00Z", "0000-01-01T00:00Z"})
    EXPECT_EQ(ReadUtcInstant(text).status, TimeStatus::OutOfRange) << text;
}

// Pass only text that reads as Ok; a typing error here would go unreported.
UtcInstant At(const char* text) { return ReadUtcInstant(text).instant; }

// Pairs one second apart pin each step to midnight: 10 at 1972-06-30T23:59:59, 11 a second later.
// Dates before 1972 are held at 10, and those after 2017 at 37.
TEST(UtcTime, CountsTheLeapSecondsOfEachDate) {
  const struct {
    const char* time;
    int tai_minus_utc;
  } cases[] = {
      {"1900-01-01T00:00Z", 10},    {"1971-12-31T23:59:59Z", 10}, {"1972-01-01T00:00Z", 10},
      {"1972-06-30T23:59:59Z", 10}, {"1972-07-01T00:00Z", 11},    {"1985-07-01T00:00Z", 23},
      {"1990-01-01T00:00Z", 25},    {"2005-12-31T23:59:59Z", 32}, {"2006-01-01T00:00Z", 33},
      {"2016-12-31T23:59:59Z", 36}, {"2017-01-01T00:00Z", 37},    {"2100-12-31T00:00Z", 37},
  };
  for (const auto& c : cases) EXPECT_EQ(LeapSeconds(At(c.time)), c.tai_minus_utc) << c.time;
}

TEST(UtcTime, TerrestrialTimeIsUtcWithTheLeapSecondsAnd32184Milliseconds) {
  // J2000.0 is 2000-01-01T12:00:00 TT, 11:58:55.816 UTC (32 leap seconds then).
  EXPECT_NEAR(TimeScalesOf(At("2000-01-01T11:58:55.816Z")).tt, 0.0, 1e-6);
  // UT1 is taken as UTC without leap seconds, counted from noon: 11:58:55.816 is 64.184 s earlier,
  // which is 32 + 32.184.
  EXPECT_NEAR(TimeScalesOf(At("2000-01-01T11:58:55.816Z")).ut1, -64.184, 1e-6);
  // A day across the leap second of 2016: 86,400 civil seconds, 86,401 of TT.
  const TimeScales before = TimeScalesOf(At("2016-12-31T12:00Z"));
  const TimeScales after = TimeScalesOf(At("2017-01-01T12:00Z"));
  // Only TT sees the count go from 36 to 37.
  EXPECT_DOUBLE_EQ(after.ut1 - before.ut1, 86400.0);
  EXPECT_DOUBLE_EQ(after.tt - before.tt, 86401.0);
}

TEST(UtcTime, StepsAndComparesInstants) {
  // The quarter second must survive the step past midnight: 30.25 + 45 = 75.25, which is 15.25
  // into the next minute.
  const UtcInstant from = At("2027-01-03T23:59:30.25Z");
  EXPECT_EQ(UtcText(AddSeconds(from, 45)), "2027-01-04T00:00:15.25Z");
  EXPECT_EQ(UtcText(AddSeconds(At("2000-01-01T00:00Z"), -1)), "1999-12-31T23:59:59Z");
  // Positive when the second instant is the later one.
  EXPECT_DOUBLE_EQ(SecondsBetween(from, At("2027-01-04T00:00:00.75Z")), 30.5);
  // The whole seconds are equal here, so the nanoseconds must decide; the next line shows that the
  // order is strict.
  EXPECT_TRUE(IsBefore(from, At("2027-01-03T23:59:30.26Z")));
  EXPECT_FALSE(IsBefore(from, from));
  EXPECT_EQ(DaysSince2000(2100, 3, 1) - DaysSince2000(2100, 2, 28), 1);  // 2100 has no Feb 29
}

}  // namespace
}  // namespace emecalc

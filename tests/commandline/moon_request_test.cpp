/*
 * Checks how option texts become the values of a moon request, first through the readers for a
 * single step and a single position, then through the parsing of a whole command line. Problem
 * turns a reader's result into text, so an empty string stands for an accepted option. The reader
 * tests pair a table of accepted texts with a list of refused ones, which must leave the output
 * argument untouched. The last test passes the parsed request on to TimesOf and looks at the
 * instants that come out.
 */
#include "commandline/moon_request.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commandline/command_line.h"
#include "support/parsed_arguments.h"

namespace emecalc {
namespace {

// The problem a reading found, or the empty text when it found none.
std::string Problem(const UsageCheck& check) { return check ? check->problem : std::string(); }

TEST(MoonRequest, ReadsDurationsInDaysHoursMinutesAndSeconds) {
  const struct {
    const char* text;
    std::int64_t seconds;
  } cases[] = {{"30s", 30},     {"10m", 600},     {"1h", 3600},        {"1d", 86400},
               {"1h30m", 5400}, {"90m", 5400},    {"1d1h1m1s", 90061}, {"2d12h", 216000},
               {"0d0h0m1s", 1}, {"86400s", 86400}};
  for (const auto& c : cases) {
    std::int64_t seconds = 0;
    EXPECT_EQ(Problem(ReadStepOption(c.text, seconds)), "") << c.text;
    EXPECT_EQ(seconds, c.seconds) << c.text;
  }
  // Units must go from large to small without repeats, so 1h1h and 30m1h are refused. A zero part
  // is fine as long as the sum is not zero: 0d0h0m1s passes above, 0d0h does not.
  for (const char* text :
       {"", "m", "10", "1h1h", "30m1h", "1.5h", "1 h", "1H", "-1m", "+1m", "1w", "0s", "0d0h"}) {
    // None of the refused texts could yield 7, so finding it afterwards shows that a refusal
    // writes nothing.
    std::int64_t seconds = 7;
    EXPECT_NE(Problem(ReadStepOption(text, seconds)), "") << text;
    EXPECT_EQ(seconds, 7) << text;
  }
}

TEST(MoonRequest, ReadsPositionsWithAnOptionalHeight) {
  const struct {
    const char* text;
    Station station;
  } cases[] = {{"50.4,12.96", {50.4, 12.96, 0}},
               {"-33.9,151.2,50", {-33.9, 151.2, 50}},
               {"+90,-180,-20.5", {90, -180, -20.5}},
               {"-90,180", {-90, 180, 0}},
               {"0,0,1e3", {0, 0, 1000}},
               {".5,-.5", {0.5, -0.5, 0}}};
  for (const auto& c : cases) {
    std::optional<Station> station;
    EXPECT_EQ(Problem(ReadPositionOption("--position", c.text, station)), "") << c.text;
    ASSERT_TRUE(station.has_value()) << c.text;
    EXPECT_EQ(station->latitude_deg, c.station.latitude_deg) << c.text;
    EXPECT_EQ(station->longitude_deg, c.station.longitude_deg) << c.text;
    EXPECT_EQ(station->height_m, c.station.height_m) << c.text;
  }
  // The limits themselves, 90 and 180, are accepted above, and a thousandth more is refused. The
  // texts inf, nan and 0x10 are ones strtod would take as numbers.
  for (const char* text : {"90.001,0", "0,180.001", "50,", ",12", "50;12", "50,12,", "inf,0",
                           "0,0,nan", "0x10,0", "5 0,1", "1,2,3,4"}) {
    std::optional<Station> station;
    EXPECT_NE(Problem(ReadPositionOption("--position", text, station)), "") << text;
    EXPECT_FALSE(station.has_value()) << text;
  }
}

CommandLine Parse(std::vector<std::string> words) { return ParseArguments(std::move(words)); }

TEST(MoonRequest, TheCommandLineKeepsTheStationsTheFrequencyAndTheSpan) {
  const CommandLine command =
      Parse({"--moon", "--locator", "jo60lj", "--dx-position", "42.5,-71,30", "--frequency=1296",
             "--from", "2027-01-03T18:00Z", "--to", "2027-01-04T06:00:00.5Z", "--step", "10m",
             "--format=json"});
  ASSERT_EQ(command.form, ProgramForm::Moon) << command.usage_error.problem;
  // A locator stands for the centre of its square: field and square give 50 degrees, the tenth
  // subsquare row starts 9 * 2.5 = 22.5 minutes above, and half a row adds 1.25, so 23.75 minutes
  // or 0.3958333 degrees.
  EXPECT_NEAR(command.moon.station->latitude_deg, 50.3958333, 1e-6);
  EXPECT_EQ(command.moon.dx->height_m, 30);
  EXPECT_EQ(*command.moon.frequency_mhz, 1296);
  EXPECT_EQ(command.moon.step_seconds, 600);
  const MoonTimes times = TimesOf(command.moon, UtcInstant{});
  EXPECT_EQ(UtcText(times.first), "2027-01-03T18:00:00Z");
  EXPECT_EQ(times.count, 73);  // 12 hours of 10 minutes, and 06:00 itself
  EXPECT_EQ(command.output.format, OutputFormat::Json);

  const CommandLine solve = Parse({"--solve", "--position=-33.9,151.2", "--frequency", "144", "500",
                                   "1", "22", "moon", "22", ".5", ".8", "50", "-1"});
  ASSERT_EQ(solve.form, ProgramForm::SolveStation) << solve.usage_error.problem;
  EXPECT_TRUE(solve.path_loss_from_moon);
  // The word moon fills the fourth of the nine places, the path loss, and the ninth place is the
  // one to solve for.
  EXPECT_EQ(solve.unknown, 9);
  const UtcInstant now{1234, 0, 0};
  EXPECT_EQ(TimesOf(solve.moon, now).first.seconds, 1234);  // no time given: now
  EXPECT_EQ(TimesOf(solve.moon, now).count, 1);
}

}  // namespace
}  // namespace emecalc

// The built program's --moon mode and moon as the path loss of --solve, run as a script runs
// them: the rows against the ephemeris of tests/astronomy, the formats, the spans, the windows
// and the usage errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "astronomy/moon_reference_table.h"
#include "pty_terminal.h"
#include "support/strict_json.h"

namespace emecalc::e2e {
namespace {

// The last line of a usage error, compared to the character, newline included, so a change of its
// wording in the program must be made here too.
const std::string kTryHelp = "Try 'emecalc --help' for more information.\n";
// The nine values of --solve in the order of its columns, from the transmit power to the
// signal-to-noise ratio. The fourth, index 3, is the path loss, here the word moon; the -1 at the
// end marks the value to solve for.
const std::vector<std::string> kStation = {"500", "1", "30", "moon", "30", ".5", ".8", "50", "-1"};

// The first vector is taken by value and the copy is extended, so shared lists such as kMoon stay
// as they are and calls can be nested. The order of the words is kept: With({"a"}, {"b", "c"})
// gives a, b, c.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Splits at each newline and drops whatever follows the last one: "a\nb\n" gives a and b, "a\nb"
// gives a alone, and an empty text gives no lines. An empty line that ends in a newline is kept as
// an empty string, which the check of the text format counts on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The condition sets end before the body reads it, and start then moves one past the newline so
  // that the newline is in neither piece.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The members of one line of JSON output, which must be strict JSON.
std::vector<JsonMember> JsonLine(const std::string& line) {
  // A line that does not parse is a failure but does not stop the test. The caller gets an empty
  // list, and Number and Text then report each member they miss.
  const std::optional<std::vector<JsonMember>> members = StrictJson::ParseObject(line);
  EXPECT_TRUE(members.has_value()) << line;
  return members.value_or(std::vector<JsonMember>{});
}

// The order of the members is kept, because the tests compare it with the order of the CSV
// columns.
std::vector<std::string> NamesOf(const std::vector<JsonMember>& members) {
  std::vector<std::string> names;
  names.reserve(members.size());
  for (const JsonMember& member : members) names.push_back(member.name);
  return names;
}

// Converts the text of the first member with that name. A missing member fails the test and gives
// 0, so a comparison that follows may fail as well; the "no ..." message is the one to read first.
double Number(const std::vector<JsonMember>& members, const std::string& name) {
  for (const JsonMember& member : members)
    if (member.name == name) return std::strtod(member.value.c_str(), nullptr);
  ADD_FAILURE() << "no " << name;
  return 0;
}

// Gives the value as the characters the parser kept, so that two outputs can be compared digit for
// digit where Number would hide a difference in how they are written.
std::string Text(const std::vector<JsonMember>& members, const std::string& name) {
  for (const JsonMember& member : members)
    if (member.name == name) return member.value;
  ADD_FAILURE() << "no " << name;
  return {};
}

// The seconds since 1970 of YYYY-MM-DDTHH:MM:SS[.F]Z.
double SecondsOf(const std::string& text) {
  // Zeroed because sscanf fills just five of the fields; timegm reads others too, among them the
  // seconds, which stay 0 here and are added at the end.
  std::tm fields{};
  double second = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lfZ", &fields.tm_year, &fields.tm_mon,
                        &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &second),
            6)
      << text;
  // tm counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0.
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  // timegm takes the fields as UTC whatever the time zone of the machine, where mktime would shift
  // them. The seconds are added afterwards as a double because tm_sec cannot hold a fraction such
  // as 30.50.
  return static_cast<double>(timegm(&fields)) + second;
}

// Builds the single LAT,LON,HEIGHT argument. std::to_string writes six decimals, so 85 becomes
// 85.000000, and finer digits of a table value are rounded away.
std::string Position(double latitude, double longitude, double height) {
  return std::to_string(latitude) + "," + std::to_string(longitude) + "," + std::to_string(height);
}

// The rows as written, against the ephemeris: the limits of the accuracy plus half a unit of
// the last digit written.
TEST(MoonEndToEnd, RowsAgreeWithTheEphemeris) {
  // A run that fails ends the whole test at its row through the ASSERT; a value out of its limit
  // is reported and the rows after it are still checked.
  for (const MoonReferenceRow& row : kMoonReference) {
    const RedirectedRun run = RunWithArguments(
        {"--moon", "--format=json", "--frequency", "1296", "--at", row.time, "--position",
         Position(row.latitude_deg, row.longitude_deg, row.height_m)});
    ASSERT_EQ(run.status, 0) << row.time << run.err;
    const std::vector<JsonMember> members = JsonLine(run.out);
    // Compared as text, so the times in the table have to be in the form in which the program
    // writes them.
    EXPECT_EQ(Text(members, "time_utc"), row.time);
    // An azimuth error matters less the higher the Moon stands, so it is scaled to an angle on the
    // sky: at 60 degrees of elevation the cosine is 0.5 and 0.02 degrees of azimuth count as 0.01.
    const double cos_elevation = std::cos(row.elevation_deg * 3.14159265358979 / 180);
    double azimuth = Number(members, "azimuth_deg") - row.azimuth_deg;
    // Brings the difference into -180 to 180, so that two azimuths on either side of north compare
    // as neighbours: 359.995 against 0.002 differs by 359.993, the quotient rounds to 1, and
    // -0.007 is left.
    azimuth -= 360 * std::round(azimuth / 360);
    // The limit is 0.01 degrees plus 0.0005, half a unit of the third decimal. The 15.05 km of the
    // distance is made up the same way, from 15 km and half of 0.1 km.
    EXPECT_LE(std::fabs(azimuth * cos_elevation), 0.0105) << row.time;
    EXPECT_NEAR(Number(members, "elevation_deg"), row.elevation_deg, 0.0105) << row.time;
    EXPECT_NEAR(Number(members, "declination_deg"), row.declination_deg, 0.0105) << row.time;
    EXPECT_NEAR(Number(members, "distance_km"), row.distance_km, 15.05) << row.time;
    // -2 f Ḋ / c at 1296 MHz, within 1 Hz.
    EXPECT_NEAR(Number(members, "doppler_hz"), -2 * 1296e6 * row.range_rate_m_s / 299792458, 1.05)
        << row.time;
    // The way there and back at the speed of light in km/s, since the distance is in km; the
    // Doppler shift above uses m/s to match the range rate. For 384400 km this is 768800 /
    // 299792.458, about 2.564 s.
    EXPECT_NEAR(Number(members, "echo_delay_s"), 2 * row.distance_km / 299792.458, 0.0001)
        << row.time;
  }
}

TEST(MoonEndToEnd, ColumnsAreInTheirOrderAndOnlyWhereTheyBelong) {
  // No format is named here, so a run with just --header added shows that CSV is the default.
  const std::vector<std::string> at = {"--moon", "--at", "2027-01-03T10:00Z", "--locator",
                                       "JO60LJ"};
  // The columns that every case starts with. A frequency puts the path loss and the Doppler shift
  // before the echo delay, a DX station puts its columns after it, and the DX loss and shift
  // appear when both are given.
  const std::string one = "time_utc,azimuth_deg,elevation_deg,declination_deg,distance_km";
  const struct {
    std::vector<std::string> more;
    std::string header;
  } cases[] = {
      {{}, one + ",echo_delay_s"},
      {{"--frequency", "144"}, one + ",path_loss_db,doppler_hz,echo_delay_s"},
      {{"--dx", "FN42"}, one + ",echo_delay_s,dx_azimuth_deg,dx_elevation_deg,dx_distance_km"},
      {{"--dx-position", "42.5,-71", "--frequency=1296"},
       one + ",path_loss_db,doppler_hz,echo_delay_s,dx_azimuth_deg,dx_elevation_deg,dx_distance_km,"
             "dx_path_loss_db,dx_doppler_hz"},
  };
  for (const auto& c : cases) {
    const RedirectedRun csv = RunWithArguments(With(With(at, c.more), {"--header"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> lines = Lines(csv.out);
    ASSERT_EQ(lines.size(), 2U) << csv.out;
    EXPECT_EQ(lines[0], c.header);
    // The same arguments as JSON: the member names, joined with commas, must give the CSV header
    // again, so the two formats cannot drift apart in names or order.
    const RedirectedRun json = RunWithArguments(With(With(at, c.more), {"--format=json"}));
    std::string names;
    for (const std::string& name : NamesOf(JsonLine(json.out)))
      names += (names.empty() ? "" : ",") + name;
    EXPECT_EQ(names, c.header);
    // As many commas in the row as in the header means as many fields. This holds as long as no
    // value contains a comma itself.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','),
              std::count(c.header.begin(), c.header.end(), ','));
  }
  const RedirectedRun text =
      RunWithArguments(With(at, {"--frequency", "1296", "--dx", "FN42", "--format", "text"}));
  const std::vector<std::string> lines = Lines(text.out);
  // All but the first label end with the space before the value, so a longer label or a changed
  // unit does not pass for the expected one. The first includes its value, which shows that
  // seconds are written even though the argument had none.
  const char* const labels[] = {"Time (UTC) 2027-01-03T10:00:00Z",
                                "Azimuth (deg) ",
                                "Elevation (deg) ",
                                "Declination (deg) ",
                                "Distance (km) ",
                                "Path loss (dB) ",
                                "Doppler (Hz) ",
                                "Echo delay (s) ",
                                "DX azimuth (deg) ",
                                "DX elevation (deg) ",
                                "DX distance (km) ",
                                "DX path loss (dB) ",
                                "DX Doppler (Hz) "};
  // One line more than there are labels: the text record ends with an empty line, which Lines
  // returns as an empty string. The ASSERT also keeps the loop below within the lines there are.
  ASSERT_EQ(lines.size(), std::size(labels) + 1) << text.out;
  // rfind with position 0 can match at the start of the line and nowhere else, so this tests for a
  // prefix.
  for (std::size_t i = 0; i < std::size(labels); ++i)
    EXPECT_EQ(lines[i].rfind(labels[i], 0), 0U) << lines[i];
  EXPECT_EQ(lines.back(), "");
}

// Both stations' view of the path: the same loss and the same shift from either end.
TEST(MoonEndToEnd, ThePathBetweenTwoStationsIsTheSameFromEitherEnd) {
  const std::vector<std::string> at = {"--moon", "--format=json", "--frequency",
                                       "432",    "--at",          "2027-01-03T10:00Z"};
  // The exit status is not looked at here: a run that wrote no JSON object fails inside JsonLine,
  // and the missing members are reported after it.
  const std::vector<JsonMember> a =
      JsonLine(RunWithArguments(With(at, {"--locator", "JO60LJ", "--dx", "FN42"})).out);
  const std::vector<JsonMember> b =
      JsonLine(RunWithArguments(With(at, {"--locator", "FN42", "--dx", "JO60LJ"})).out);
  // Equal as text, down to the last digit written, so the result may not depend on which station
  // is named first.
  EXPECT_EQ(Text(a, "dx_path_loss_db"), Text(b, "dx_path_loss_db"));
  EXPECT_EQ(Text(a, "dx_doppler_hz"), Text(b, "dx_doppler_hz"));
  // What one run gives as the DX station's view is what the other gives as its own station's view.
  EXPECT_EQ(Text(a, "dx_azimuth_deg"), Text(b, "azimuth_deg"));
  EXPECT_EQ(Text(a, "dx_distance_km"), Text(b, "distance_km"));
  // Each self-echo is shifted by twice its own station's one-way part; the path's shift is the
  // sum of the two one-way parts.
  EXPECT_NEAR(Number(a, "dx_doppler_hz"), (Number(a, "doppler_hz") + Number(b, "doppler_hz")) / 2,
              0.1);
}

// The rows stand at from, from + step and so on while they are not after to; to itself is written
// when a step lands on it.
TEST(MoonEndToEnd, SpansStepFromFromAndReachToOnlyWhenAStepDoes) {
  const std::vector<std::string> moon = {"--moon", "--locator", "JO60LJ"};
  // In the second case the third row would fall on 21:00:00, one second too late. In the third the
  // fraction is kept as typed and 00:01:30.50 is past the end. Equal ends give one row whatever
  // the step. In the last, 25 h 30 min after 20:00 is 21:30 the next day, and another step would
  // reach 23:00 on the 5th, after the end at 21:30.
  const struct {
    const char *from, *to, *step;
    std::vector<std::string> times;
  } cases[] = {
      {"2027-01-03T20:00Z",
       "2027-01-03T21:00Z",
       "30m",
       {"2027-01-03T20:00:00Z", "2027-01-03T20:30:00Z", "2027-01-03T21:00:00Z"}},
      {"2027-01-03T20:00Z",
       "2027-01-03T20:59:59Z",
       "30m",
       {"2027-01-03T20:00:00Z", "2027-01-03T20:30:00Z"}},
      {"2027-01-03T23:59:30.50Z",
       "2027-01-04T00:01Z",
       "1m",
       {"2027-01-03T23:59:30.50Z", "2027-01-04T00:00:30.50Z"}},
      {"2027-01-03T20:00Z", "2027-01-03T20:00Z", "1d", {"2027-01-03T20:00:00Z"}},
      {"2027-01-03T20:00Z",
       "2027-01-05T21:30Z",
       "1d1h30m",
       {"2027-01-03T20:00:00Z", "2027-01-04T21:30:00Z"}},
  };
  for (const auto& c : cases) {
    const RedirectedRun run =
        RunWithArguments(With(moon, {"--from", c.from, "--to", c.to, "--step", c.step}));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> times;
    // Without --header the first line is already a row, and the time is its first field, up to the
    // first comma.
    for (const std::string& line : Lines(run.out)) times.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(times, c.times) << c.from << " " << c.to << " " << c.step;
  }
}

TEST(MoonEndToEnd, WindowsAgreeWithTheEphemeris) {
  for (const MoonWindowCase& c : kMoonWindowCases) {
    std::vector<std::string> arguments = {
        "--moon",
        "--windows",
        "--format=json",
        "--from",
        c.from,
        "--to",
        c.to,
        "--min-elevation",
        std::to_string(c.minimum_elevation_deg),
        "--position",
        Position(c.station.latitude_deg, c.station.longitude_deg, c.station.height_m)};
    // With a DX station in the case, its position goes to the program as well, and the expected
    // windows are those for the pair.
    if (c.dx_given)
      arguments = With(arguments, {"--dx-position",
                                   Position(c.dx.latitude_deg, c.dx.longitude_deg, c.dx.height_m)});
    const RedirectedRun run = RunWithArguments(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Has to stop the test when the number differs, since the loop uses the index of the line to
    // read the expected windows.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.count)) << c.from << "\n" << run.out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::vector<JsonMember> window = JsonLine(lines[k]);
      // The parentheses around the vector keep the preprocessor from splitting the macro's
      // argument at the commas inside the braces.
      EXPECT_EQ(NamesOf(window), (std::vector<std::string>{"start_utc", "end_utc", "duration_s"}));
      const double start = SecondsOf(Text(window, "start_utc"));
      const double end = SecondsOf(Text(window, "end_utc"));
      // Each end may be 10 seconds off the ephemeris, while the duration below gets no tolerance:
      // it must be the difference of the two times as written in the same line.
      EXPECT_NEAR(start, SecondsOf(c.windows[k].start), 10.0) << lines[k];
      EXPECT_NEAR(end, SecondsOf(c.windows[k].end), 10.0) << lines[k];
      EXPECT_EQ(Number(window, "duration_s"), end - start) << lines[k];
    }
  }
}

TEST(MoonEndToEnd, ASpanWithoutAWindowWritesTheHeaderAloneAndSucceeds) {
  // 85 degrees north with the Moon near 22 degrees south: it does not rise that day.
  const RedirectedRun run =
      RunWithArguments({"--moon", "--windows", "--header", "--position", "85,130.8471,120",
                        "--from", "2043-04-25T12:00Z", "--to", "2043-04-26T12:00Z"});
  // Finding no window is a result and not an error: status 0, nothing on stderr, and the header
  // because it was asked for. Without --header the output would have no line to show.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "start_utc,end_utc,duration_s\n");
  EXPECT_EQ(run.err, "");
  // The whole day above the minimum at 85 degrees south: one window, cut at both ends.
  const RedirectedRun polar =
      RunWithArguments({"--moon", "--windows", "--position", "-85,-70.2765", "--from",
                        "2008-05-27T00:00Z", "--to", "2008-05-28T00:00Z", "--min-elevation", "2"});
  // No --header was given, so the window is the first line. Its ends are those of the span, and 24
  // hours make 86400 seconds.
  EXPECT_EQ(polar.out, "2008-05-27T00:00:00Z,2008-05-28T00:00:00Z,86400\n");
}

TEST(MoonEndToEnd, TheTimeIsNowWhenNoneIsGiven) {
  // Read before the program starts, so the time in the row cannot be earlier than this one while
  // the clock runs forward.
  const auto before = std::chrono::system_clock::now();
  const RedirectedRun run = RunWithArguments({"--moon", "--format=json", "--locator", "JO60"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string time = Text(JsonLine(run.out), "time_utc");
  // Within the seconds the run took of the test's own clock.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch());
  const std::time_t now = static_cast<std::time_t>(seconds.count());
  char expected[32];
  // gmtime, because the program writes UTC; a local time would differ by the offset of the
  // machine's zone.
  std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M", std::gmtime(&now));
  // 20 characters is the form with whole seconds, as in 2027-01-03T10:00:00Z: the present time is
  // written without a fraction. The next check takes the first 13 of them, the date and the hour,
  // so a minute that turns during the run does no harm.
  EXPECT_EQ(time.size(), 20U) << time;
  EXPECT_EQ(time.substr(0, 13), std::string(expected).substr(0, 13)) << time;
}

// The solve with moon as the path loss is the solve with the loss typed as --moon writes it.
TEST(MoonEndToEnd, SolvingWithTheMoonsPathLossIsSolvingWithItTyped) {
  // First the station's own echo, then the path to a second station, since each takes its loss
  // from a different column.
  for (const std::vector<std::string>& stations :
       {std::vector<std::string>{"--locator", "JO60LJ"},
        std::vector<std::string>{"--locator", "JO60LJ", "--dx", "FN42"}}) {
    const std::vector<std::string> place =
        With(stations, {"--frequency", "1296", "--at", "2027-01-03T10:00Z"});
    const std::vector<JsonMember> row =
        JsonLine(RunWithArguments(With(With({"--moon", "--format=json"}, place), {})).out);
    std::vector<std::string> typed = kStation;
    // The station alone is two words and with --dx it is four, so the size tells which loss the
    // solve should have used. The text is put in unchanged, in place of moon, so the solve must
    // work with the loss as rounded for output: an unrounded one could change the last digits of
    // the result.
    typed[3] = Text(row, stations.size() > 2 ? "dx_path_loss_db" : "path_loss_db");
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{}, std::vector<std::string>{"--format=json"}}) {
      const RedirectedRun with_moon =
          RunWithArguments(With(With(With({"--solve"}, format), place), kStation));
      // The typed run leaves out the station, the frequency and the time, because the program
      // refuses such options when the fourth value is not moon.
      const RedirectedRun with_typed = RunWithArguments(With(With({"--solve"}, format), typed));
      EXPECT_EQ(with_moon.status, 0) << with_moon.err;
      // The outputs must be identical in the default format and in JSON, so a solve at a single
      // time adds no time or Moon column of its own.
      EXPECT_EQ(with_moon.out, with_typed.out) << typed[3];
      EXPECT_EQ(with_moon.err, with_typed.err);
    }
  }
}

TEST(MoonEndToEnd, SolvingOverASpanGivesARowForEachTimeAfterIt) {
  // Twelve hours in steps of 10 minutes are 72 steps and so 73 rows, both ends included.
  const std::vector<std::string> span = {"--locator",   "JO60LJ",
                                         "--dx",        "FN42",
                                         "--frequency", "1296",
                                         "--from",      "2027-01-03T18:00Z",
                                         "--to",        "2027-01-04T06:00Z",
                                         "--step",      "10m"};
  const RedirectedRun csv = RunWithArguments(With(With({"--solve", "--header"}, span), kStation));
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> lines = Lines(csv.out);
  // The header and the 73 rows. The lines below are indexed directly, so a different number has to
  // end the test here. With the header at index 0, row n of the span is lines[n + 1] when n counts
  // from 0, and the last row is lines[73].
  ASSERT_EQ(lines.size(), 1U + 73U);
  EXPECT_EQ(lines[0],
            "time_utc,tx_power_w,tx_feedline_loss_db,tx_antenna_gain_dbi,path_loss_db,"
            "rx_antenna_gain_dbi,rx_feedline_loss_db,rx_noise_figure_db,rx_bandwidth_hz,snr_db");
  // 21 characters are the 20 of the time and the comma after it, which shows that the time fills
  // the first field exactly.
  EXPECT_EQ(lines[1].substr(0, 21), "2027-01-03T18:00:00Z,");
  EXPECT_EQ(lines[73].substr(0, 21), "2027-01-04T06:00:00Z,");
  // Row 7 (18:00 + 60 min) is the solve at that time alone.
  const RedirectedRun alone =
      RunWithArguments(With({"--solve", "--locator", "JO60LJ", "--dx", "FN42", "--frequency",
                             "1296", "--at", "2027-01-03T19:00Z"},
                            kStation));
  EXPECT_EQ(lines[7].substr(0, 21), "2027-01-03T19:00:00Z,");
  // The solved value is the last column. A solve at one time writes that value alone on its line,
  // so the field and a newline must equal its whole output.
  EXPECT_EQ(lines[7].substr(lines[7].rfind(',') + 1) + "\n", alone.out);

  const RedirectedRun json =
      RunWithArguments(With(With({"--solve", "--format=json"}, span), kStation));
  const std::vector<JsonMember> first = JsonLine(Lines(json.out)[0]);
  // Stops before first[0] is read when the line could not be parsed.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].name, "time_utc");
  EXPECT_EQ(first[0].value, "2027-01-03T18:00:00Z");
  const RedirectedRun text =
      RunWithArguments(With(With({"--solve", "--format=text"}, span), kStation));
  // The time line comes first in the text record, directly followed by the parameters, the first
  // of which begins with Transmit.
  EXPECT_EQ(text.out.rfind("Time (UTC) 2027-01-03T18:00:00Z\nTransmit", 0), 0U) << text.out;
}

// Looks for fragments and not for the full text, so the help can be laid out anew as long as the
// option forms and the examples keep their wording.
TEST(MoonEndToEnd, HelpShowsTheMoonsOptionsWithExamples) {
  const RedirectedRun run = RunWithArguments({"--help"});
  for (const char* part :
       {"emecalc --moon [OPTION]...", "--locator LOC", "--position LAT,LON[,HEIGHT]",
        "--dx LOC, --dx-position LAT,LON[,HEIGHT]", "--frequency MHZ", "--at TIME",
        "--from TIME --to TIME --step DURATION", "--windows", "--min-elevation DEG",
        "emecalc --moon --locator JO60LJ --frequency 1296", "emecalc --moon --windows",
        "500 1 30 moon 30 .5 .8 50 -1"})
    EXPECT_NE(run.out.find(part), std::string::npos) << "--help lacks " << part;
}

// One command line and the message it must give. The problem is the part between "emecalc: " and
// the end of the first line; the test adds the rest.
struct UsageRow {
  std::vector<std::string> arguments;
  std::string problem;
};

// GoogleTest finds this function by its name and the type of its argument, so it must stay in the
// namespace of UsageRow. It makes a failed case show its command line, each word quoted so that
// spaces and empty words can be seen.
void PrintTo(const UsageRow& row, std::ostream* os) {
  for (const std::string& word : row.arguments) *os << " '" << word << "'";
}

class MoonUsageTest : public testing::TestWithParam<UsageRow> {};

// The whole of stderr is compared, so a second message would fail the test too. The empty stdout
// shows that the arguments are checked before any row or header is written.
TEST_P(MoonUsageTest, NamesTheValueWithStatusTwoAndWritesNothing) {
  const RedirectedRun run = RunWithArguments(GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "emecalc: " + GetParam().problem + "\n" + kTryHelp);
}

// A command line that already has its station, so a row that adds one wrong option is refused for
// that option and not for a missing station. kSolve does the same for the solve with moon, with
// the frequency as well.
const std::vector<std::string> kMoon = {"--moon", "--locator", "JO60LJ"};
const std::vector<std::string> kSolve = {"--solve", "--locator", "JO60LJ", "--frequency", "1296"};
// Starts with the closing quote of the value, so each row writes the option, the opening quote and
// the value as typed, and appends this. kNotATime is used in the same way.
const std::string kNotALocator =
    "' is not a Maidenhead locator of 4, 6 or 8 characters such as JO60, JO60LJ or JO60LJ42";
const std::string kNotATime =
    "' is not a UTC time such as 2027-01-03T20:00Z or 2027-01-03T20:00:00.5Z";

// A value that cannot be read is quoted as it was typed, while a --from after --to is shown with
// the seconds filled in. The row limit is passed by exactly one: 11 days, 13:46:40 are 950400 +
// 49600 = 1000000 seconds, and steps of 1 s with both ends make 1000001 rows. Where a row breaks
// more than one rule, as --windows with --at and no span does, it also fixes which message wins.
INSTANTIATE_TEST_SUITE_P(
    Arguments, MoonUsageTest,
    testing::Values(
        UsageRow{{"--moon", "--locator", "ZZ99"}, "--locator: 'ZZ99" + kNotALocator},
        UsageRow{{"--moon", "--locator", "JO6"}, "--locator: 'JO6" + kNotALocator},
        UsageRow{{"--moon", "--locator", "JO60L"}, "--locator: 'JO60L" + kNotALocator},
        UsageRow{With(kMoon, {"--dx", "FN4"}), "--dx: 'FN4" + kNotALocator},
        UsageRow{With(kMoon, {"--at", "2027-02-30T00:00Z"}),
                 "--at: '2027-02-30T00:00Z" + kNotATime},
        UsageRow{With(kMoon, {"--at", "2027-01-03"}), "--at: '2027-01-03" + kNotATime},
        UsageRow{With(kMoon, {"--at", "20:00"}), "--at: '20:00" + kNotATime},
        UsageRow{With(kMoon, {"--at", "1899-12-31T23:59Z"}),
                 "--at 1899-12-31T23:59Z: the date is outside the years 1900 to 2100"},
        UsageRow{With(kMoon, {"--from", "2101-01-01T00:00Z"}),
                 "--from 2101-01-01T00:00Z: the date is outside the years 1900 to 2100"},
        UsageRow{{"--moon", "--position", "91,0"},
                 "--position: '91,0': the latitude 91 is beyond -90 to 90"},
        UsageRow{{"--moon", "--position", "45,-180.5,10"},
                 "--position: '45,-180.5,10': the longitude -180.5 is beyond -180 to 180"},
        UsageRow{{"--moon", "--position", "45"},
                 "--position: '45' is not LAT,LON[,HEIGHT] in decimal degrees and metres"},
        UsageRow{{"--moon", "--position", "45,1,2,3"},
                 "--position: '45,1,2,3' has more than 3 values: LAT,LON[,HEIGHT]"},
        UsageRow{{"--moon", "--position", "45N,1"},
                 "--position: '45N,1': '45N' is not a decimal number"},
        UsageRow{With(kMoon, {"--dx-position", "0,nan"}),
                 "--dx-position: '0,nan': 'nan' is not a decimal number"},
        UsageRow{With(kMoon, {"--min-elevation", "low"}),
                 "--min-elevation: 'low' is not a number of degrees"},
        UsageRow{With(kMoon, {"--min-elevation", "-90.5"}),
                 "--min-elevation: -90.5 is beyond -90 to 90 degrees"},
        UsageRow{With(kMoon, {"--frequency", "0"}),
                 "--frequency: '0' is not a positive number of MHz"},
        UsageRow{With(kMoon, {"--frequency", "-144"}),
                 "--frequency: '-144' is not a positive number of MHz"},
        UsageRow{With(kMoon, {"--frequency", "1.5e9"}),
                 "--frequency: 1.5e9 MHz is beyond radio, above 1000000000 MHz"},
        UsageRow{With(kMoon, {"--frequency", "2m"}),
                 "--frequency: '2m' is not a positive number of MHz"},
        UsageRow{With(kMoon, {"--step", "0s"}), "--step: '0s' is zero: the step must be positive"},
        UsageRow{With(kMoon, {"--step", "-10m"}),
                 "--step: '-10m' is not a duration such as 30s, 10m, 1h, 1d or 1h30m"},
        UsageRow{With(kMoon, {"--step", "30m1h"}),
                 "--step: '30m1h' is not a duration such as 30s, 10m, 1h, 1d or 1h30m"},
        UsageRow{With(kMoon, {"--step", "90"}),
                 "--step: '90' is not a duration such as 30s, 10m, 1h, 1d or 1h30m"},
        UsageRow{With(kMoon,
                      {"--from", "2027-01-04T00:00Z", "--to", "2027-01-03T00:00Z", "--step", "1h"}),
                 "--from 2027-01-04T00:00:00Z is after --to 2027-01-03T00:00:00Z"},
        UsageRow{With(kMoon, {"--from", "2027-01-01T00:00Z", "--to", "2027-01-12T13:46:40Z",
                              "--step", "1s"}),
                 "--from, --to and --step make 1000001 rows, more than 1000000"},
        UsageRow{With(kMoon, {"--from", "2027-01-01T00:00Z", "--to", "2027-01-02T00:00Z"}),
                 "--from and --to need --step (or --windows)"},
        UsageRow{With(kMoon, {"--from", "2027-01-01T00:00Z", "--step", "1h"}), "--from needs --to"},
        UsageRow{With(kMoon, {"--step", "1h"}), "--step needs --from and --to"},
        UsageRow{With(kMoon, {"--at", "2027-01-01T00:00Z", "--from", "2027-01-01T00:00Z"}),
                 "--at and --from/--to are two ways to give the time: give one"},
        UsageRow{With(kMoon, {"--windows", "--at", "2027-01-01T00:00Z"}),
                 "--windows needs --from and --to"},
        UsageRow{{"--moon"}, "--moon needs a station: --locator or --position"},
        UsageRow{{"--moon", "--dx", "FN42"},
                 "--dx needs a station of your own: --locator or --position"},
        UsageRow{
            {"--moon", "--windows", "--from", "2027-01-01T00:00Z", "--to", "2027-01-02T00:00Z"},
            "--windows needs a station: --locator or --position"},
        UsageRow{With(kMoon, {"--position", "1,1"}),
                 "give one station: --locator or --position, once"},
        UsageRow{With(kMoon, {"--sweep", "1=1:2:1"}), "--sweep belongs to --solve, not --moon"},
        UsageRow{With(kMoon, {"--solve"}), "--moon and --solve are two modes: give one"},
        UsageRow{With(kMoon, {"JO60"}), "unexpected argument 'JO60'"},
        UsageRow{{"--locator", "JO60"},
                 "option '--locator' needs --moon, or moon as the fourth value of --solve"},
        UsageRow{With({"--solve", "--locator", "JO60"},
                      {"500", "1", "30", "270", "30", ".5", ".8", "50", "-1"}),
                 "option '--locator' needs --moon, or moon as the fourth value of --solve"},
        UsageRow{With({"--solve", "--locator", "JO60LJ"}, kStation),
                 "moon as the path loss needs --frequency"},
        UsageRow{With({"--solve", "--frequency", "1296"}, kStation),
                 "moon as the path loss needs a station: --locator or --position"},
        UsageRow{With(With(kSolve, {"--sweep", "1=100:200:100"}), kStation),
                 "--sweep and moon as the path loss cannot be used together"},
        UsageRow{With(With(kSolve, {"--windows"}), kStation),
                 "option '--windows' belongs to --moon"}));

}  // namespace
}  // namespace emecalc::e2e

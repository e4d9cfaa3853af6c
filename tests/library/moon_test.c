/* The C interface's Moon from a C99 program that sees nothing of the library but emecalc.h:
 * locators, times as text and as POSIX seconds, the Moon's view against the JPL DE405
 * ephemeris (the rows of tests/astronomy/moon_reference_table.h, within what the program
 * promises), the path losses, Doppler shifts and delays against the radar equation worked out
 * by hand, the windows against the ephemeris's edges, the arguments out of range, and the
 * caller's floating-point modes. POSIX seconds of the times were taken with date(1). Prints
 * each failed check and ends with status 1 when there is one. */
#include <emecalc.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
/* Guards both the last test and its call in main, so a compiler without these intrinsics builds
   the file with neither. */
#define X86_MODES 1
#include <xmmintrin.h>
#endif

/* Not static, because check.h declares it extern and CHECK raises it; main turns it into the exit
   status. */
int failures = 0;

static const double pi = 3.14159265358979323846;
/* In metres per second, so distances in kilometres need a factor of 1000 beside it, while range
   rates need none. */
static const double speed_of_light_m_s = 299792458.0;

/* The same view, value for value. */
static int same_view(const emecalc_moon_view* a, const emecalc_moon_view* b) {
  /* Exact equality, with no tolerance: it serves to compare two results of the library with each
     other, never a result with the ephemeris. A NaN in any field makes the views differ, even from
     themselves. */
  return a->azimuth_deg == b->azimuth_deg && a->elevation_deg == b->elevation_deg &&
         a->declination_deg == b->declination_deg && a->distance_km == b->distance_km &&
         a->range_rate_m_s == b->range_rate_m_s;
}

static int same_moon(const emecalc_moon* a, const emecalc_moon* b) {
  /* The DX fields are compared as well; for a station alone they are expected to be zero on both
     sides. */
  return same_view(&a->view, &b->view) && same_view(&a->dx_view, &b->dx_view) &&
         a->path_loss_db == b->path_loss_db && a->doppler_hz == b->doppler_hz &&
         a->echo_delay_s == b->echo_delay_s && a->dx_path_loss_db == b->dx_path_loss_db &&
         a->dx_doppler_hz == b->dx_doppler_hz;
}

/* The seconds of a time as a double, for differences. */
static double seconds_of(emecalc_time time) {
  /* A double near 1.8e9 has steps of about 0.24 microseconds, so the nanoseconds are not kept
     exactly. That is ample for edges compared within 10 s, but not for testing two times for
     equality. */
  return (double)time.seconds + time.nanoseconds / 1e9;
}

static void locators_read_to_the_centre_of_their_square(void) {
  /* Starts with values that no locator here yields, so the height of 0 checked below must have
     been written by the call. */
  emecalc_station station = {1, 2, 3};
  /* JO60LJ: field J, O (+180 - 180 and 140 - 90), square 6, 0, subsquare L (+55') and J (+22.5')
     and the half of a subsquare (+2.5', +1.25'). */
  CHECK(emecalc_read_locator("JO60LJ", &station) == EMECALC_SOLVED, "JO60LJ");
  CHECK(fabs(station.latitude_deg - (50 + 23.75 / 60)) < 1e-9 &&
            fabs(station.longitude_deg - (12 + 57.5 / 60)) < 1e-9 && station.height_m == 0,
        "JO60LJ at %.9f, %.9f, %g", station.latitude_deg, station.longitude_deg, station.height_m);
  CHECK(emecalc_read_locator("jo60lj", &station) == EMECALC_SOLVED &&
            fabs(station.latitude_deg - (50 + 23.75 / 60)) < 1e-9,
        "in lower case");
  /* Four characters give the centre of a square 2 degrees wide and 1 degree high. F and 4 make 5 *
     20 - 180 + 4 * 2 = -72, plus 1 is -71; N and 2 make 13 * 10 - 90 + 2 = 42, plus .5 is 42.5.
     West is negative, hence the + 71 in the check. */
  CHECK(emecalc_read_locator("FN42", &station) == EMECALC_SOLVED &&
            fabs(station.latitude_deg - 42.5) < 1e-9 && fabs(station.longitude_deg + 71) < 1e-9,
        "FN42 at %.9f, %.9f", station.latitude_deg, station.longitude_deg);
  /* A mark that has to survive the failed read: an unreadable locator must leave the caller's
     station as it was. The field letters of a locator end at R, so ZZ names no field. */
  station.latitude_deg = 7;
  CHECK(emecalc_read_locator("ZZ99", &station) == EMECALC_UNREADABLE && station.latitude_deg == 7,
        "ZZ99");
  /* Five characters leave the subsquare with its first letter only, which is refused rather than
     read as the square JO60. */
  CHECK(emecalc_read_locator("JO60L", &station) == EMECALC_UNREADABLE, "JO60L");
  CHECK(emecalc_read_locator(NULL, &station) == EMECALC_NULL_ARGUMENT &&
            emecalc_read_locator("JO60", NULL) == EMECALC_NULL_ARGUMENT,
        "NULL");
}

static void times_read_and_written_in_iso_8601(void) {
  /* Rows that fail use only text and result; the loop leaves them before it looks at the other
     fields. */
  struct {
    const char* text;
    int result;
    int64_t seconds;
    int32_t nanoseconds;
    /* The time formatted back, which need not be the text that was read: seconds are written even
       when they were left out, +00:00 becomes Z, and a fraction has no trailing zeros. */
    const char* written;
  } rows[] = {
      {"2027-01-03T20:00Z", EMECALC_SOLVED, 1799006400, 0, "2027-01-03T20:00:00Z"},
      {"2027-01-03 20:00:00+00:00", EMECALC_SOLVED, 1799006400, 0, "2027-01-03T20:00:00Z"},
      {"2027-01-03T20:00:00.25Z", EMECALC_SOLVED, 1799006400, 250000000, "2027-01-03T20:00:00.25Z"},
      {"1993-08-21T00:54:06.123456789Z", EMECALC_SOLVED, 745894446, 123456789,
       "1993-08-21T00:54:06.123456789Z"},
      {"1900-01-01T00:00Z", EMECALC_SOLVED, -2208988800LL, 0, "1900-01-01T00:00:00Z"},
      {"2101-01-01T00:00Z", EMECALC_OUT_OF_RANGE, 0, 0, ""},
      {"1899-12-31T23:59:59Z", EMECALC_OUT_OF_RANGE, 0, 0, ""},
      {"2027-02-30T00:00Z", EMECALC_UNREADABLE, 0, 0, ""},
      {"2027-01-03T24:00Z", EMECALC_UNREADABLE, 0, 0, ""},
      {"2027-01-03T20:00", EMECALC_UNREADABLE, 0, 0, ""},
      {"tonight", EMECALC_UNREADABLE, 0, 0, ""},
  };
  size_t i;
  char text[EMECALC_TIME_TEXT_SIZE];
  /* Room for four characters and the terminator, so a full text is cut to its year. */
  char short_text[5];
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    /* 42 in both fields marks a time that the call has not touched, which the failing rows check. */
    emecalc_time time = {42, 42};
    const int result = emecalc_read_time(rows[i].text, &time);
    CHECK(result == rows[i].result, "'%s': %d", rows[i].text, result);
    if (rows[i].result != EMECALC_SOLVED) {
      CHECK(time.seconds == 42 && time.nanoseconds == 42, "'%s' changed the time", rows[i].text);
      continue;
    }
    CHECK(time.seconds == rows[i].seconds && time.nanoseconds == rows[i].nanoseconds,
          "'%s' read as %lld s %ld ns", rows[i].text, (long long)time.seconds,
          (long)time.nanoseconds);
    /* The returned length leaves out the terminator, as strlen does. */
    CHECK(emecalc_format_time(time, text, sizeof text) == strlen(rows[i].written) &&
              strcmp(text, rows[i].written) == 0,
          "'%s' written as '%s'", rows[i].text, text);
  }
  {
    /* Nine digits of fraction give the longest text here: 20 characters for the date, the time and
       the Z, and 10 for the point and its digits, 30 in all. */
    const emecalc_time longest = {745894446, 123456789};
    /* One more than the largest fraction, 999999999 ns; it must be refused, not carried into the
       seconds. */
    const emecalc_time bad_fraction = {745894446, 1000000000};
    /* 2101-01-01T00:00Z, the first second past the range; the table above has the same instant
       refused as text. */
    const emecalc_time after_2100 = {4133980800LL, 0};
    CHECK(emecalc_format_time(longest, short_text, sizeof short_text) == 30 &&
              strcmp(short_text, "1993") == 0,
          "cut short: '%s'", short_text);
    CHECK(emecalc_format_time(longest, NULL, 0) == 30, "the length alone");
    /* Failure is a length of 0 and an empty text, so text left over from the rows above must be
       cleared. */
    CHECK(emecalc_format_time(bad_fraction, text, sizeof text) == 0 && text[0] == '\0',
          "a fraction of a whole second: '%s'", text);
    CHECK(emecalc_format_time(after_2100, text, sizeof text) == 0, "2101: '%s'", text);
  }
  CHECK(emecalc_read_time(NULL, NULL) == EMECALC_NULL_ARGUMENT, "NULL");
}

/* Rows of the JPL DE405 ephemeris (tests/astronomy): the time, the station, and the Moon. */
struct reference_row {
  emecalc_time time;
  emecalc_station station;
  /* A negative range rate means that the Moon is approaching, which gives a positive Doppler
     shift. */
  double azimuth_deg, elevation_deg, declination_deg, distance_km, range_rate_m_s;
};

static const struct reference_row reference_rows[] = {
    /* 1993-08-21T00:54:06.5Z */
    {{745894446, 500000000},
     {-35.4764, 173.2588, 850},
     58.25278,
     48.33896,
     -9.02945,
     358004.124,
     -178.7450},
    /* 1996-08-08T13:04:14Z */
    {{839509454, 0},
     {1.0831, -105.9744, 4200},
     53.96734,
     60.05188,
     17.81738,
     393643.510,
     -138.1414},
};

/* The radar equation's echo loss at 1296 MHz and the mean distance, by hand: 271.185 dB; 40 dB
   a decade of distance. */
static double echo_loss_1296(double distance_km) {
  /* The power of an echo falls with the fourth power of the distance, the square on the way out
     and again on the way back, hence 40 and not 20. At 358004.124 km the term is 40 *
     log10(0.93133) = -1.236, so the loss is 269.949 dB. */
  return 271.185 + 40 * log10(distance_km / 384400);
}

static void the_moon_agrees_with_the_ephemeris(void) {
  size_t i;
  for (i = 0; i < sizeof reference_rows / sizeof reference_rows[0]; ++i) {
    const struct reference_row* row = &reference_rows[i];
    emecalc_moon moon;
    double azimuth;
    /* NULL for the DX station asks for the station's own echo; the frequency is in MHz. */
    CHECK(emecalc_moon_at(&row->station, NULL, 1296, row->time, &moon) == EMECALC_SOLVED, "row %d",
          (int)i);
    azimuth = moon.view.azimuth_deg - row->azimuth_deg;
    /* Brings the difference into -180 to 180, so that directions on both sides of north compare as
       close: 359.994 becomes -0.006. The check then scales it by the cosine of the elevation,
       since a degree of azimuth spans less sky higher up: at 48.339 degrees the cosine is 0.6647,
       and 0.01 degree of sky allows 0.015 degree of azimuth. */
    azimuth -= 360 * floor(azimuth / 360 + 0.5);
    /* The direction within 0.01 degree, the distance within 15 km, the echo's Doppler shift
       within 1 Hz at 1296 MHz (a range rate within 0.1157 m/s). */
    CHECK(fabs(azimuth * cos(row->elevation_deg * pi / 180)) <= 0.01, "row %d azimuth %.5f", (int)i,
          moon.view.azimuth_deg);
    CHECK(fabs(moon.view.elevation_deg - row->elevation_deg) <= 0.01, "row %d elevation %.5f",
          (int)i, moon.view.elevation_deg);
    CHECK(fabs(moon.view.declination_deg - row->declination_deg) <= 0.01, "row %d declination %.5f",
          (int)i, moon.view.declination_deg);
    CHECK(fabs(moon.view.distance_km - row->distance_km) <= 15, "row %d distance %.3f", (int)i,
          moon.view.distance_km);
    /* The limit is 1 Hz divided by 2 * 1296e6 / 299792458, which is 8.646 Hz for each m/s. */
    CHECK(fabs(moon.view.range_rate_m_s - row->range_rate_m_s) <= 0.1157, "row %d range rate %.4f",
          (int)i, moon.view.range_rate_m_s);

    /* Uses the distance the library returned, not the ephemeris's, so this tests the loss formula
       alone; the error in distance has its own check above. */
    CHECK(fabs(moon.path_loss_db - echo_loss_1296(moon.view.distance_km)) <= 0.005,
          "row %d path loss %.4f", (int)i, moon.path_loss_db);
    /* The shift is -2 f v / c, so adding the product should leave nothing. At -178.745 m/s it is
       about +1545.4 Hz. */
    CHECK(fabs(moon.doppler_hz + 2 * 1296e6 * moon.view.range_rate_m_s / speed_of_light_m_s) < 1e-6,
          "row %d Doppler %.4f", (int)i, moon.doppler_hz);
    /* 2000 is the way there and back times 1000 m in a kilometre; 358004.124 km gives about 2.388
       s. */
    CHECK(fabs(moon.echo_delay_s - 2000 * moon.view.distance_km / speed_of_light_m_s) < 1e-9,
          "row %d delay %.6f", (int)i, moon.echo_delay_s);
    /* The structure starts uninitialised, so these zeros have to be written by the call. */
    CHECK(moon.dx_view.distance_km == 0 && moon.dx_path_loss_db == 0 && moon.dx_doppler_hz == 0,
          "row %d: a DX station's values without one", (int)i);
  }
}

static void a_path_between_two_stations(void) {
  const emecalc_station jo60lj = {50 + 23.75 / 60, 12 + 57.5 / 60, 0};
  const emecalc_station fn42 = {42.5, -71, 0};
  const emecalc_time at = {1799006400, 0}; /* 2027-01-03T20:00Z */
  emecalc_moon path, alone, other;
  CHECK(emecalc_moon_at(&jo60lj, &fn42, 1296, at, &path) == EMECALC_SOLVED, "the path");
  CHECK(emecalc_moon_at(&jo60lj, NULL, 1296, at, &alone) == EMECALC_SOLVED, "JO60LJ alone");
  CHECK(emecalc_moon_at(&fn42, NULL, 1296, at, &other) == EMECALC_SOLVED, "FN42 alone");
  /* Exact equality is meant: adding a second station may not alter the first one's view by even a
     rounding. */
  CHECK(same_view(&path.view, &alone.view) && same_view(&path.dx_view, &other.view),
        "the path's two views are the stations' own");
  /* D^4 replaced by D_A^2 D_B^2: the mean of the two echo losses in decibels. */
  CHECK(fabs(path.dx_path_loss_db - (alone.path_loss_db + other.path_loss_db) / 2) < 1e-9,
        "the path's loss %.4f", path.dx_path_loss_db);
  /* Each station's range rate counts once, for its own leg; with two equal rates this becomes the
     echo's 2 f v / c. */
  CHECK(fabs(path.dx_doppler_hz + 1296e6 * (alone.view.range_rate_m_s + other.view.range_rate_m_s) /
                                      speed_of_light_m_s) < 1e-6,
        "the path's Doppler shift %.4f", path.dx_doppler_hz);
}

/* Windows of the ephemeris (tests/astronomy): JO60LJ with FN42 at 5 degrees over three days,
   and Sydney at 10 degrees over a day that begins in a window. */
static void windows_agree_with_the_ephemeris(void) {
  const emecalc_station jo60lj = {50.3958, 12.9583, 0};
  const emecalc_station fn42 = {42.5, -71, 0};
  const emecalc_station sydney = {-33.8750, 151.2083, 50};
  const double path_edges[3][2] = {{1798968613.784, 1798972738.525},
                                   {1799058912.181, 1799060713.447},
                                   {1799148838.522, 1799149406.762}};
  const emecalc_time from = {1798934400, 0}, to = {1799193600, 0};
  /* One day, 86400 s. The Moon is above 10 degrees at both ends of it, so the first window is
     expected to start at sydney_from and the second to end at sydney_to, both exactly, while the
     two edges between them are found within 10 s. */
  const emecalc_time sydney_from = {802785600, 0}, sydney_to = {802872000, 0};
  emecalc_window windows[4];
  /* 99 is no expected answer, so a count that was never written fails the check. */
  size_t count = 99, k;
  CHECK(emecalc_moon_windows(&jo60lj, &fn42, from, to, 5, windows, 4, &count) == EMECALC_SOLVED &&
            count == 3,
        "the path's windows: %d", (int)count);
  /* Stops at count as well as at 3, so that with too few windows found the loop does not read
     elements that were never filled. */
  for (k = 0; k < 3 && k < count; ++k) {
    CHECK(fabs(seconds_of(windows[k].start) - path_edges[k][0]) <= 10 &&
              fabs(seconds_of(windows[k].end) - path_edges[k][1]) <= 10,
          "window %d: %lld to %lld", (int)k, (long long)windows[k].start.seconds,
          (long long)windows[k].end.seconds);
    CHECK(windows[k].start.nanoseconds == 0 && windows[k].end.nanoseconds == 0,
          "window %d: edges of whole seconds", (int)k);
  }
  /* Too small an array: as many as fit, and the whole number. */
  memset(windows, 0, sizeof windows);
  /* Room for one window: count still tells all three, and the second element must keep the zero it
     was just cleared to. */
  CHECK(emecalc_moon_windows(&jo60lj, &fn42, from, to, 5, windows, 1, &count) == EMECALC_SOLVED &&
            count == 3 && windows[1].start.seconds == 0 &&
            fabs(seconds_of(windows[0].start) - path_edges[0][0]) <= 10,
        "one of three: %d", (int)count);
  /* A NULL array is accepted when its size is 0; with a size of 1 it is an error, as
     arguments_out_of_range checks. */
  CHECK(emecalc_moon_windows(&jo60lj, &fn42, from, to, 5, NULL, 0, &count) == EMECALC_SOLVED &&
            count == 3,
        "the number alone: %d", (int)count);
  /* A window open at the start begins at the start itself. */
  CHECK(emecalc_moon_windows(&sydney, NULL, sydney_from, sydney_to, 10, windows, 4, &count) ==
                EMECALC_SOLVED &&
            count == 2 && windows[0].start.seconds == sydney_from.seconds &&
            fabs(seconds_of(windows[0].end) - 802804725) <= 10 &&
            fabs(seconds_of(windows[1].start) - 802850988.386) <= 10 &&
            windows[1].end.seconds == sydney_to.seconds,
        "Sydney: %d windows", (int)count);
}

static void arguments_out_of_range(void) {
  const emecalc_station good = {50, 13, 0};
  /* Latitude past either pole, longitude past 180, and values that are not finite. A NaN compares
     false with everything, so a test for being too large or too small would not catch it; these
     rows hold the library to refusing it. */
  const emecalc_station bad[] = {{90.5, 0, 0}, {-91, 0, 0},      {0, 180.5, 0},
                                 {NAN, 0, 0},  {0, INFINITY, 0}, {0, 0, NAN}};
  const emecalc_time at = {1799006400, 0};
  /* The nearest whole seconds outside the range: the first of 2101 and the last of 1899. */
  const emecalc_time late = {4133980800LL, 0}, early = {-2208988801LL, 0};
  const emecalc_time bad_fraction = {1799006400, -1};
  const emecalc_time later = {1799010000, 0};
  emecalc_moon moon;
  emecalc_window window;
  size_t count, i;
  /* Each bad station is tried in three places: as the station, as the DX station beside a good
     one, and in the search for windows. */
  for (i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
    CHECK(emecalc_moon_at(&bad[i], NULL, 144, at, &moon) == EMECALC_OUT_OF_RANGE, "station %d",
          (int)i);
    CHECK(emecalc_moon_at(&good, &bad[i], 144, at, &moon) == EMECALC_OUT_OF_RANGE, "DX station %d",
          (int)i);
    CHECK(emecalc_moon_windows(&bad[i], NULL, at, later, 0, &window, 1, &count) ==
              EMECALC_OUT_OF_RANGE,
          "windows, station %d", (int)i);
  }
  CHECK(emecalc_moon_at(&good, NULL, 0, at, &moon) == EMECALC_OUT_OF_RANGE, "0 MHz");
  CHECK(emecalc_moon_at(&good, NULL, -144, at, &moon) == EMECALC_OUT_OF_RANGE, "-144 MHz");
  CHECK(emecalc_moon_at(&good, NULL, NAN, at, &moon) == EMECALC_OUT_OF_RANGE, "NaN MHz");
  CHECK(emecalc_moon_at(&good, NULL, INFINITY, at, &moon) == EMECALC_OUT_OF_RANGE, "inf MHz");
  CHECK(emecalc_moon_at(&good, NULL, 144, late, &moon) == EMECALC_OUT_OF_RANGE, "2101");
  CHECK(emecalc_moon_at(&good, NULL, 144, early, &moon) == EMECALC_OUT_OF_RANGE, "1899");
  CHECK(emecalc_moon_at(&good, NULL, 144, bad_fraction, &moon) == EMECALC_OUT_OF_RANGE, "-1 ns");
  /* The good times of the other calls in reverse order, one hour apart. */
  CHECK(emecalc_moon_windows(&good, NULL, later, at, 0, &window, 1, &count) == EMECALC_OUT_OF_RANGE,
        "from after to");
  CHECK(emecalc_moon_windows(&good, NULL, at, later, 90.5, &window, 1, &count) ==
            EMECALC_OUT_OF_RANGE,
        "an elevation above 90");
  CHECK(
      emecalc_moon_windows(&good, NULL, at, later, NAN, &window, 1, &count) == EMECALC_OUT_OF_RANGE,
      "a NaN elevation");
  CHECK(emecalc_moon_at(NULL, NULL, 144, at, &moon) == EMECALC_NULL_ARGUMENT &&
            emecalc_moon_at(&good, NULL, 144, at, NULL) == EMECALC_NULL_ARGUMENT &&
            emecalc_moon_windows(&good, NULL, at, later, 0, NULL, 1, &count) ==
                EMECALC_NULL_ARGUMENT &&
            emecalc_moon_windows(&good, NULL, at, later, 0, &window, 1, NULL) ==
                EMECALC_NULL_ARGUMENT,
        "NULL");
}

#if defined(X86_MODES)
/* A caller's SSE unit rounding up and flushing subnormals to zero changes nothing. */
static void callers_floating_point_modes_change_nothing(void) {
  const emecalc_station station = {-35.4764, 173.2588, 850};
  const emecalc_time at = {745894446, 500000000};
  const unsigned int saved = _mm_getcsr();
  emecalc_moon plain, under_caller_modes;
  /* The reference result, taken before the control register is changed. */
  emecalc_moon_at(&station, NULL, 1296, at, &plain);
  /* All exceptions masked (0x1F80), flush to zero (0x8000), subnormal operands as zero (0x0040)
     and rounding up (0x4000). */
  _mm_setcsr(0x1F80 | 0x8000 | 0x0040 | 0x4000);
  emecalc_moon_at(&station, NULL, 1296, at, &under_caller_modes);
  /* Put back before the check, so that the comparison, the printing and the rest of the program
     run in the ordinary modes. */
  _mm_setcsr(saved);
  CHECK(same_moon(&plain, &under_caller_modes),
        "the Moon under the caller's modes: %.9f instead of %.9f", under_caller_modes.path_loss_db,
        plain.path_loss_db);
}
#endif

int main(void) {
  locators_read_to_the_centre_of_their_square();
  times_read_and_written_in_iso_8601();
  the_moon_agrees_with_the_ephemeris();
  a_path_between_two_stations();
  windows_agree_with_the_ephemeris();
  arguments_out_of_range();
#if defined(X86_MODES)
  callers_floating_point_modes_change_nothing();
#endif
  /* A failed CHECK does not stop its test, so one run reports all the failures before this sets
     the status. */
  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  printf("The C interface's Moon: every check passed\n");
  return 0;
}

/*
 * emecalc.h: the link budget of an Earth-Moon-Earth station, solved exactly as the emecalc
 * program solves it, from C99 or C++.
 *
 * A station is nine single-precision quantities, counted from 0 here:
 *
 *   0 tx_power_w           transmit power (W)
 *   1 tx_feedline_loss_db  transmit feedline loss (dB)
 *   2 tx_antenna_gain_dbi  transmit antenna gain (dBi)
 *   3 path_loss_db         path loss (dB)
 *   4 rx_antenna_gain_dbi  receive antenna gain (dBi)
 *   5 rx_feedline_loss_db  receive feedline loss (dB)
 *   6 rx_noise_figure_db   receiver noise figure (dB)
 *   7 rx_bandwidth_hz      receiver bandwidth (Hz)
 *   8 snr_db               signal-to-noise ratio (dB)
 *
 * One of them, the last negative one, is unknown; emecalc_solve finds it from the other eight
 * with the program's own arithmetic (single-precision values, extended-precision formulas,
 * every operation checked), so that a result is bit for bit the value the program's screens and
 * its command line show, and a failure is the one they report. The Moon's functions (below)
 * give what the program's --moon gives: the Moon's direction and distance from a station, the
 * path loss and Doppler shift, and the windows in which it can be worked.
 *
 * Every function may be called from any number of threads at once: the library keeps no state
 * between calls and no state shared between calls. On x86 each function that computes sets the
 * floating-point unit's precision, rounding and exception masks it needs (the x87 control word
 * and the SSE control register) on entry and gives the caller's back on return, so that a host
 * that runs the x87 unit at 53 bits or with other rounding gets the same results.
 *
 * Link with pkg-config (pkg-config --cflags --libs emecalc, --static for libemecalc.a) or with
 * CMake (find_package(emecalc) and the target emecalc::emecalc, or emecalc::emecalc_static).
 * The library's soname is libemecalc.so.1; its functions carry the symbol version EMECALC_1.0.
 */
#ifndef EMECALC_H
#define EMECALC_H

#include <stddef.h>
#include <stdint.h>

#if defined(EMECALC_BUILDING_LIBRARY) && defined(__GNUC__)
#define EMECALC_API __attribute__((visibility("default")))
#else
#define EMECALC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The number of quantities of a station. */
enum { EMECALC_QUANTITIES = 9 };

/* The numbers that the functions return. The positive ones are the program's error numbers. */
enum {
  EMECALC_SOLVED = 0,                /* solved, or read */
  EMECALC_NOTHING_TO_SOLVE = -1,     /* emecalc_solve: no value is negative */
  EMECALC_NULL_ARGUMENT = -2,        /* a pointer that must not be NULL is NULL */
  EMECALC_OUT_OF_RANGE = -3,         /* the Moon: a station, time, frequency or elevation
                                        outside its range */
  EMECALC_UNREADABLE = -4,           /* not a time (emecalc_read_time) or a locator */
  EMECALC_OUT_OF_MEMORY = -5,        /* emecalc_moon_windows: no memory for the search */
  EMECALC_ILLEGAL_FUNCTION_CALL = 5, /* a logarithm of zero or of a negative number */
  EMECALC_OVERFLOW = 6,              /* a value beyond the range, or an invalid operation */
  EMECALC_DIVISION_BY_ZERO = 11,     /* a number other than zero divided by zero */
  EMECALC_TYPE_MISMATCH = 13         /* emecalc_read_value: not a number, or a bad suffix */
};

/* The result of a solve. */
typedef struct {
  /* The station after the solve: the unknown's place holds the solved value. After a failure,
     or when there was nothing to solve, the station as given. */
  float value[EMECALC_QUANTITIES];
  /* The quantity solved for, 0 to 8 (the screens count them 1 to 9); -1 when no value is
     negative. */
  int unknown;
  /* EMECALC_SOLVED, EMECALC_NOTHING_TO_SOLVE, or the failure's error number: 5, 6 or 11. */
  int error;
  /* Where the failure happened, as the screens' report shows it ("7F76:0164"); "" when there
     is no failure. */
  char location[10];
  /* The failure's message as the screens show it ("Illegal function call"); "" when none. */
  char message[40];
  /* Why the solve failed, as the command line tells it ("logarithm of a transmit power of
     0 W"); "" when there is no failure, and also when there was no memory to make it. */
  char cause[200];
} emecalc_solution;

/*
 * Reads the text of one value as the program's entry screen reads a typed line: blanks around
 * the number are skipped, an empty or blank text is 0, and the forms of the screen are taken
 * ("1e3", "1D3", ".5", "&HFF", "&O17", a suffix of %, &, ! or #). Stores the value in *value
 * and returns EMECALC_SOLVED (0); or returns EMECALC_OVERFLOW (6) for a number beyond the
 * single-precision range, or EMECALC_TYPE_MISMATCH (13) for a text that is not one number
 * (the screen's "Redo from start") or has a suffix that the number does not satisfy ("5.5%"),
 * and leaves *value as it was; EMECALC_NULL_ARGUMENT when text or value is NULL. The text ends
 * at its first NUL character.
 */
EMECALC_API int emecalc_read_value(const char* text, float* value);

/*
 * Solves a station: the last negative of the nine values is the unknown; its value is found
 * from the other eight and stored in out->value in its place. Returns out->error:
 * EMECALC_SOLVED (0), the failure's error number (5, 6 or 11, with out->location,
 * out->message and out->cause), or EMECALC_NOTHING_TO_SOLVE (-1) when no value is negative.
 * Returns EMECALC_NULL_ARGUMENT and changes nothing when value or out is NULL. The values are
 * taken as they are: an infinity or a NaN, which no screen can enter, meets the same checks as
 * any value and mostly ends in 6 (Overflow). value and out->value may be the same array.
 */
EMECALC_API int emecalc_solve(const float value[EMECALC_QUANTITIES], emecalc_solution* out);

/*
 * Writes the text that the screens show for a value: a blank or a minus sign, then at most
 * seven significant digits in fixed or exponent notation (" 7.527573", " .5", "-1.5E-07",
 * " 1E+07"); " 1.#INF", "-1.#IND" or " 1.#NAN" for a value that is not finite. At most size - 1
 * characters and a NUL go into text (nothing when size is 0, and text may then be NULL).
 * Returns the length of the whole text, at most 13, so that a size of 14 always holds it; a
 * result of size or more means the text was cut short.
 */
EMECALC_API size_t emecalc_format_value(float value, char* text, size_t size);

/* The longest text emecalc_format_value writes, with its NUL. */
enum { EMECALC_VALUE_TEXT_SIZE = 14 };

/*
 * The name of quantity 0 to 8 as the command line and its output name it: "tx_power_w",
 * "tx_feedline_loss_db", "tx_antenna_gain_dbi", "path_loss_db", "rx_antenna_gain_dbi",
 * "rx_feedline_loss_db", "rx_noise_figure_db", "rx_bandwidth_hz", "snr_db". NULL for any other
 * number. The text is the library's and stays valid.
 */
EMECALC_API const char* emecalc_quantity_name(int quantity);

/* The library's version, the program's: "1.0". The text is the library's and stays valid. */
EMECALC_API const char* emecalc_version(void);

/*
 * The Moon, as the program's --moon shows it: its direction and distance from a station (and
 * from a DX station), the path loss and Doppler shift of a frequency, and the windows in which
 * it stands high enough at both. The Moon's place is geometric (no refraction), from the main
 * terms of the ELP-2000/82 lunar theory with the nutation of the date; UT1 is taken as UTC.
 * Held to the JPL DE405 ephemeris over 1990 to 2050: the direction within 0.01 degree, the
 * distance within 15 km, the Doppler shift within 1 Hz at 1296 MHz, window edges within 10 s.
 * Times lie in the years 1900 to 2100.
 */

/* A place on the Earth: geodetic on the WGS84 ellipsoid, north and east positive. */
typedef struct {
  double latitude_deg;  /* -90 to 90 */
  double longitude_deg; /* -180 to 180 */
  double height_m;      /* above the ellipsoid */
} emecalc_station;

/* An instant of UTC as POSIX time counts it: seconds since 1970-01-01T00:00:00Z, every day
   86,400 of them (a leap second has no place), and the nanoseconds after that second. */
typedef struct {
  int64_t seconds;
  int32_t nanoseconds; /* 0 to 999,999,999 */
} emecalc_time;

/* The Moon seen from one station. */
typedef struct {
  double azimuth_deg;     /* from true north through east, 0 to 360 */
  double elevation_deg;   /* of the Moon's centre above the horizon, geometric */
  double declination_deg; /* geocentric, of the true equator of the date */
  double distance_km;     /* from the station to the Moon's centre */
  double range_rate_m_s;  /* the rate of change of that distance, positive receding */
} emecalc_moon_view;

/* The Moon for a station (and a DX station) on a frequency at one time. */
typedef struct {
  emecalc_moon_view view;    /* from the station */
  emecalc_moon_view dx_view; /* from the DX station; all 0 without one */
  double path_loss_db;       /* of the station's own echo: 10 log10((4 pi)^3 D^4 / (l^2 s)),
                                l = c / f, s = 0.065 pi (1737.4 km)^2 */
  double doppler_hz;         /* of the station's own echo: -2 f D' / c */
  double echo_delay_s;       /* 2 D / c */
  double dx_path_loss_db;    /* of the path from one station to the other, D^4 replaced by
                                D_A^2 D_B^2; 0 without a DX station */
  double dx_doppler_hz;      /* of one station's signal heard at the other:
                                -f (D'_A + D'_B) / c; 0 without a DX station */
} emecalc_moon;

/* A span of time in which the Moon stands high enough at every station. */
typedef struct {
  emecalc_time start; /* its first whole second, or the search's start when open then */
  emecalc_time end;   /* its last whole second, or the search's end when still open then */
} emecalc_window;

/*
 * Reads a Maidenhead locator of 4, 6 or 8 characters in any case ("JO60", "JO60lj",
 * "JO60LJ42") into the centre of its square, at height 0. Returns EMECALC_SOLVED (0), or
 * EMECALC_UNREADABLE for any other text and leaves *station as it was; EMECALC_NULL_ARGUMENT
 * when a pointer is NULL.
 */
EMECALC_API int emecalc_read_locator(const char* locator, emecalc_station* station);

/*
 * Reads an instant of UTC in ISO 8601 as the program's --at does: "2027-01-03T20:00Z",
 * "2027-01-03T20:00:00Z", "2027-01-03T20:00:00.5Z" (up to nine digits of a second), with
 * "+00:00" for the "Z" or a blank for the "T". Returns EMECALC_SOLVED (0); EMECALC_UNREADABLE
 * for a text that is not such an instant or names no real day or hour, or EMECALC_OUT_OF_RANGE
 * for a real one outside the years 1900 to 2100, and leaves *time as it was;
 * EMECALC_NULL_ARGUMENT when a pointer is NULL.
 */
EMECALC_API int emecalc_read_time(const char* text, emecalc_time* time);

/*
 * Writes the instant as YYYY-MM-DDTHH:MM:SSZ, with the digits of its fraction of a second
 * before the Z when it has one (trailing zeros left out: "2027-01-03T20:00:00.25Z"). Writes at
 * most size - 1 characters and a NUL as emecalc_format_value does, and returns the length of
 * the whole text, at most 30 (EMECALC_TIME_TEXT_SIZE with its NUL); 0, and an empty text, for
 * nanoseconds outside 0 to 999,999,999 or a year outside 1900 to 2100.
 */
EMECALC_API size_t emecalc_format_time(emecalc_time time, char* text, size_t size);

/* The longest text emecalc_format_time writes, with its NUL. */
enum { EMECALC_TIME_TEXT_SIZE = 31 };

/*
 * The Moon for the station at the time: its view from the station, and from dx when dx is not
 * NULL (a path between two stations), with the path losses and Doppler shifts of the frequency
 * in MHz. Returns EMECALC_SOLVED (0); EMECALC_OUT_OF_RANGE for a latitude, longitude or height
 * that is not a finite number in its range, a frequency that is not a positive finite number,
 * or a time outside the years 1900 to 2100; EMECALC_NULL_ARGUMENT when station or out is NULL.
 */
EMECALC_API int emecalc_moon_at(const emecalc_station* station, const emecalc_station* dx,
                                double frequency_mhz, emecalc_time time, emecalc_moon* out);

/*
 * The windows from "from" to "to" in which the geometric elevation of the Moon's centre is at
 * least minimum_elevation_deg (-90 to 90) at the station, and at dx too when dx is not NULL, in
 * order; none is missed, however short, down to a few seconds. Writes the first "capacity" of
 * them into windows (which may be NULL when capacity is 0) and their whole number into *count,
 * so that a call with too small an array tells how large it must be. Returns EMECALC_SOLVED
 * (0); EMECALC_OUT_OF_RANGE for a station, elevation or time outside its range or "from" after
 * "to"; EMECALC_OUT_OF_MEMORY when the search had no memory; EMECALC_NULL_ARGUMENT when station
 * or count is NULL, or windows is NULL with a capacity.
 */
EMECALC_API int emecalc_moon_windows(const emecalc_station* station, const emecalc_station* dx,
                                     emecalc_time from, emecalc_time to,
                                     double minimum_elevation_deg, emecalc_window* windows,
                                     size_t capacity, size_t* count);

#ifdef __cplusplus
}
#endif

#endif /* EMECALC_H */

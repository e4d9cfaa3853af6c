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
 * its command line show, and a failure is the one they report.
 *
 * Every function may be called from any number of threads at once: the library keeps no state
 * between calls and no state shared between calls. On x86 each function that computes sets the
 * floating-point unit's precision, rounding and exception masks it needs (the x87 control word
 * and the SSE control register) on entry and gives the caller's back on return, so that a host
 * that runs the x87 unit at 53 bits or with other rounding gets the same results.
 *
 * Link with pkg-config (pkg-config --cflags --libs emecalc, --static for libemecalc.a) or with
 * CMake (find_package(emecalc) and the target emecalc::emecalc).
 */
#ifndef EMECALC_H
#define EMECALC_H

#include <stddef.h>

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

#ifdef __cplusplus
}
#endif

#endif /* EMECALC_H */

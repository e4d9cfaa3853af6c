/* The C interface from a C99 program that sees nothing of the library but emecalc.h: the
 * worked example, failures with their places and causes, every number the functions return, the
 * screens' texts of values, the names, and the floating-point modes of a caller. The expected
 * values are the program's known answers: the worked example's ratio was worked out by hand,
 * the failures' places and causes come from the solver's and the command line's tables, the
 * texts of values from the screens' own table. Prints each failed check and ends with status 1
 * when there is one. */
#include <emecalc.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define X86_MODES 1
#include <xmmintrin.h>
#endif

#ifndef EXPECTED_VERSION
#error "EXPECTED_VERSION names the version the library must report"
#endif

int failures = 0;

/* The worked example with its ratio unknown: 500 W, 1 dB, 22 dBi, 252 dB, 22 dBi, .5 dB, .8 dB,
   50 Hz. The ratio is 7.52757263 dB, 0x1.e1c3cp+2 as a single. */
static const float worked_example[EMECALC_QUANTITIES] = {500, 1, 22, 252, 22, .5f, .8f, 50, -1};

/* The same nine values bit for bit (a NaN or the sign of a zero included). */
static int same_values(const float a[EMECALC_QUANTITIES], const float b[EMECALC_QUANTITIES]) {
  int i;
  for (i = 0; i < EMECALC_QUANTITIES; ++i) {
    uint32_t bits_a, bits_b;
    memcpy(&bits_a, &a[i], sizeof bits_a);
    memcpy(&bits_b, &b[i], sizeof bits_b);
    if (bits_a != bits_b) return 0;
  }
  return 1;
}

static void worked_example_is_solved(void) {
  emecalc_solution out;
  float expected[EMECALC_QUANTITIES];
  memcpy(expected, worked_example, sizeof expected);
  expected[8] = 0x1.e1c3cp+2f;
  CHECK(emecalc_solve(worked_example, &out) == EMECALC_SOLVED, "the worked example failed");
  CHECK(out.error == 0 && out.unknown == 8, "error %d, unknown %d", out.error, out.unknown);
  CHECK(same_values(out.value, expected), "the ratio is %.9g", (double)out.value[8]);
  CHECK(out.location[0] == '\0' && out.message[0] == '\0' && out.cause[0] == '\0',
        "a solved station with a failure's texts: '%s' '%s' '%s'", out.location, out.message,
        out.cause);

  /* The station's array may be the solution's own. */
  memcpy(out.value, worked_example, sizeof out.value);
  CHECK(emecalc_solve(out.value, &out) == EMECALC_SOLVED && same_values(out.value, expected),
        "solved in place: %.9g", (double)out.value[8]);
}

/* Failing stations with the place, message and cause the program reports for them. */
struct failure_row {
  const char* what;
  float value[EMECALC_QUANTITIES];
  int unknown;
  int error;
  const char* location;
  const char* message;
  const char* cause;
};

static const struct failure_row failure_rows[] = {
    {"0 W",
     {0, 1, 22, 252, 22, .5f, .8f, 50, -1},
     8,
     EMECALC_ILLEGAL_FUNCTION_CALL,
     "7F76:0164",
     "Illegal function call",
     "logarithm of a transmit power of 0 W"},
    {"0 Hz, noise figure unknown",
     {500, 1, 22, 252, 22, .5f, -1, 0, 7.5f},
     6,
     EMECALC_DIVISION_BY_ZERO,
     "7F76:01B3",
     "Division by zero",
     "receiver bandwidth of 0 Hz"},
    {"a 366 dB ratio, power unknown",
     {-1, 1, 22, 252, 22, .5f, .8f, 50, 366},
     0,
     EMECALC_OVERFLOW,
     "7F76:0267",
     "Overflow",
     "10^(x/10) of a transmit power of 385.4621 dBW beyond the range"},
    {"a second negative, -3 Hz",
     {500, 1, 22, 252, 22, .5f, .8f, -3, -1},
     8,
     EMECALC_ILLEGAL_FUNCTION_CALL,
     "7F76:0194",
     "Illegal function call",
     "logarithm of a noise power with a receiver bandwidth of -3 Hz"},
    /* Values no screen can enter meet the same checks: the logarithm of +infinity and of a
       NaN is 6, and the cause shows the value's text. */
    {"an infinite transmit power",
     {INFINITY, 1, 22, 252, 22, .5f, .8f, 50, -1},
     8,
     EMECALC_OVERFLOW,
     "7F76:0164",
     "Overflow",
     "logarithm of a transmit power of 1.#INF W"},
    {"a transmit power that is not a number",
     {NAN, 1, 22, 252, 22, .5f, .8f, 50, -1},
     8,
     EMECALC_OVERFLOW,
     "7F76:0164",
     "Overflow",
     "logarithm of a transmit power of 1.#NAN W"},
    /* The longest cause there is, with the longest texts of its two values. */
    {"the longest cause",
     {500, 1, 22, 252, 22, -1.234567e-38f, -1.234567e+38f, 50, -1},
     8,
     EMECALC_ILLEGAL_FUNCTION_CALL,
     "7F76:0194",
     "Illegal function call",
     "logarithm of a noise power with a system noise temperature of 0 K or below, from a "
     "receive feedline loss of -1.234567E-38 dB and a receiver noise figure of -1.234567E+38 dB"},
};

static void failures_tell_where_and_why(void) {
  size_t i;
  for (i = 0; i < sizeof failure_rows / sizeof failure_rows[0]; ++i) {
    const struct failure_row* row = &failure_rows[i];
    emecalc_solution out;
    const int returned = emecalc_solve(row->value, &out);
    CHECK(returned == row->error && out.error == row->error, "%s: returned %d, error %d", row->what,
          returned, out.error);
    CHECK(out.unknown == row->unknown, "%s: unknown %d", row->what, out.unknown);
    CHECK(same_values(out.value, row->value), "%s: the station is not as given", row->what);
    CHECK(strcmp(out.location, row->location) == 0, "%s: location '%s'", row->what, out.location);
    CHECK(strcmp(out.message, row->message) == 0, "%s: message '%s'", row->what, out.message);
    CHECK(strcmp(out.cause, row->cause) == 0, "%s: cause '%s'", row->what, out.cause);
  }
}

static void nothing_to_solve_and_null_arguments(void) {
  const float known[EMECALC_QUANTITIES] = {500, 1, 22, 252, 22, .5f, .8f, 50, 7.5f};
  emecalc_solution out;
  float value = 42;
  CHECK(emecalc_solve(known, &out) == EMECALC_NOTHING_TO_SOLVE, "no negative value");
  CHECK(out.error == -1 && out.unknown == -1 && same_values(out.value, known) &&
            out.location[0] == '\0' && out.message[0] == '\0' && out.cause[0] == '\0',
        "nothing to solve: error %d, unknown %d", out.error, out.unknown);
  CHECK(emecalc_solve(NULL, &out) == EMECALC_NULL_ARGUMENT, "a NULL station");
  CHECK(emecalc_solve(known, NULL) == EMECALC_NULL_ARGUMENT, "a NULL solution");
  CHECK(emecalc_read_value(NULL, &value) == EMECALC_NULL_ARGUMENT, "a NULL text");
  CHECK(emecalc_read_value("1", NULL) == EMECALC_NULL_ARGUMENT, "a NULL value");
  CHECK(value == 42, "a failed read changed the value");
}

/* Texts as the entry screen reads them. */
struct read_row {
  const char* text;
  int result;
  float value; /* when read */
};

static const struct read_row read_rows[] = {
    {"", EMECALC_SOLVED, 0},
    {"   ", EMECALC_SOLVED, 0},
    {"1 00", EMECALC_SOLVED, 100},
    {"- 5", EMECALC_SOLVED, -5},
    {"1e3", EMECALC_SOLVED, 1000},
    {"1D3", EMECALC_SOLVED, 1000},
    {".5", EMECALC_SOLVED, .5f},
    {"0.1", EMECALC_SOLVED, 0.1f},
    {"&HFF", EMECALC_SOLVED, 255},
    {"&O17", EMECALC_SOLVED, 15},
    {"5%", EMECALC_SOLVED, 5},
    {"1.5E-45", EMECALC_SOLVED, 0x1p-149f},
    {"1E39", EMECALC_OVERFLOW, 0},
    {"1E400", EMECALC_OVERFLOW, 0},
    {"5.5%", EMECALC_TYPE_MISMATCH, 0},
    {"12abc", EMECALC_TYPE_MISMATCH, 0},
    {"1.2.3", EMECALC_TYPE_MISMATCH, 0},
    {"abc", EMECALC_TYPE_MISMATCH, 0},
    {"1,2", EMECALC_TYPE_MISMATCH, 0},
};

static void values_read_as_the_entry_screen_reads_them(void) {
  size_t i;
  for (i = 0; i < sizeof read_rows / sizeof read_rows[0]; ++i) {
    const struct read_row* row = &read_rows[i];
    float value = -123;
    const int result = emecalc_read_value(row->text, &value);
    CHECK(result == row->result, "'%s': %d", row->text, result);
    if (row->result == EMECALC_SOLVED) {
      CHECK(value == row->value, "'%s' read as %.9g", row->text, (double)value);
    } else {
      CHECK(value == -123, "'%s' changed the value on failure", row->text);
    }
  }
}

/* The screens' texts of values. */
struct format_row {
  float value;
  const char* text;
};

static void values_shown_as_the_screens_show_them(void) {
  const float infinity = 1e38f * 10;
  const struct format_row rows[] = {
      {0, " 0"},
      {-0.0f, " 0"},
      {500, " 500"},
      {.5f, " .5"},
      {-.01f, "-.01"},
      {0.1f, " .1"},
      {12.5f, " 12.5"},
      {1e7f, " 1E+07"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {1.38e-23f, " 1.38E-23"},
      {infinity, " 1.#INF"},
      {-infinity, "-1.#INF"},
      {0x1.e1c3cp+2f, " 7.527573"},
  };
  size_t i;
  char text[EMECALC_VALUE_TEXT_SIZE];
  char short_text[4];
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const size_t length = emecalc_format_value(rows[i].value, text, sizeof text);
    CHECK(strcmp(text, rows[i].text) == 0 && length == strlen(rows[i].text), "'%s' for '%s'", text,
          rows[i].text);
  }
  /* Cut short like snprintf: the whole length is returned, size - 1 characters are written. */
  CHECK(emecalc_format_value(-1.5e-7f, short_text, sizeof short_text) == 8 &&
            strcmp(short_text, "-1.") == 0,
        "cut short: '%s'", short_text);
  CHECK(emecalc_format_value(-1.5e-7f, NULL, 0) == 8, "the length alone");
  CHECK(emecalc_format_value(-3.402823e38f, text, sizeof text) == 13, "the longest text '%s'",
        text);
}

static void quantities_have_the_command_lines_names(void) {
  static const char* const names[EMECALC_QUANTITIES] = {
      "tx_power_w",         "tx_feedline_loss_db", "tx_antenna_gain_dbi",
      "path_loss_db",       "rx_antenna_gain_dbi", "rx_feedline_loss_db",
      "rx_noise_figure_db", "rx_bandwidth_hz",     "snr_db"};
  int i;
  for (i = 0; i < EMECALC_QUANTITIES; ++i) {
    const char* name = emecalc_quantity_name(i);
    CHECK(name != NULL && strcmp(name, names[i]) == 0, "quantity %d is '%s'", i,
          name ? name : "(null)");
  }
  CHECK(emecalc_quantity_name(-1) == NULL && emecalc_quantity_name(9) == NULL &&
            emecalc_quantity_name(-2147483647 - 1) == NULL,
        "a name outside 0 to 8");
  CHECK(strcmp(emecalc_version(), EXPECTED_VERSION) == 0, "version '%s'", emecalc_version());
}

#if defined(X86_MODES)
static unsigned short x87_control(void) {
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

static void set_x87_control(unsigned short control) {
  __asm__ volatile("fldcw %0" : : "m"(control));
}

/* A caller that runs the x87 unit at 53 bits rounding toward zero (as a Windows host runs it at
   53 bits), and SSE flushing subnormals to zero and rounding up, gets the same results, and
   its own modes back. A station whose ratio differs when computed at 53 bits shows that the
   library's own mode is the one in force. */
static void callers_floating_point_modes_change_nothing(void) {
  const unsigned short caller_x87 = 0x0E7F; /* 53 bits (10), toward zero (11), all masked */
  const unsigned int caller_sse = 0x1F80 | 0x8000 | 0x0040 | 0x4000; /* FTZ, DAZ, round up */
  const unsigned short saved_x87 = x87_control();
  const unsigned int saved_sse = _mm_getcsr();
  float expected[EMECALC_QUANTITIES];
  float value = 0;
  char text[EMECALC_VALUE_TEXT_SIZE];
  emecalc_solution out;
  memcpy(expected, worked_example, sizeof expected);
  expected[8] = 0x1.e1c3cp+2f;

  set_x87_control(caller_x87);
  _mm_setcsr(caller_sse);
  emecalc_solve(worked_example, &out);
  emecalc_read_value("1.5E-45", &value);
  emecalc_format_value(0x1p-149f, text, sizeof text);
  {
    const unsigned short x87_after = x87_control();
    const unsigned int sse_after = _mm_getcsr() & ~0x3Fu;
    set_x87_control(saved_x87);
    _mm_setcsr(saved_sse);
    CHECK(x87_after == caller_x87, "the x87 control word after a call: %04X", x87_after);
    CHECK(sse_after == caller_sse, "the SSE control after a call: %04X", sse_after);
  }
  CHECK(out.error == 0 && same_values(out.value, expected), "under the caller's modes: %.9g",
        (double)out.value[8]);
  CHECK(value == 0x1p-149f, "the smallest subnormal read as %g", (double)value);
  CHECK(strcmp(text, " 1.401298E-45") == 0, "the smallest subnormal shown as '%s'", text);
}
#endif

int main(void) {
  worked_example_is_solved();
  failures_tell_where_and_why();
  nothing_to_solve_and_null_arguments();
  values_read_as_the_entry_screen_reads_them();
  values_shown_as_the_screens_show_them();
  quantities_have_the_command_lines_names();
#if defined(X86_MODES)
  callers_floating_point_modes_change_nothing();
#endif
  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  printf("The C interface: every check passed\n");
  return 0;
}

/* The C tests' one assertion: CHECK(condition, format, ...) tells a failed condition with its
 * place and a message, and counts it in `failures`, which each test program defines and ends
 * with. */
#ifndef EMECALC_TESTS_LIBRARY_CHECK_H
#define EMECALC_TESTS_LIBRARY_CHECK_H

#include <stdio.h>

extern int failures;

#define CHECK(condition, ...)                                         \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: %s: ", __FILE__, __LINE__, #condition); \
      fprintf(stderr, __VA_ARGS__);                                   \
      fputc('\n', stderr);                                            \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

#endif

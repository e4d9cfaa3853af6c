/*
 * Prints the failure's text on standard error and returns kExitFatal.
 */
#include "system/escaped_exception.h"

#include <cstdio>

namespace emecalc {

int ReportUnexpectedFailure(const char* what) {
  std::fprintf(stderr, "emecalc: ended by an unexpected failure: %s\n", what);
  return kExitFatal;
}

}  // namespace emecalc

/*
 * Reads NO_COLOR from the environment; set but empty counts as unset.
 */
#include "terminal/no_color.h"

#include <cstdlib>

namespace emecalc {

bool MonochromeRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

}  // namespace emecalc

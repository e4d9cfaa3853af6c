#include "numbers/decimal_text.h"

// {fmt}, header-only, as the number forms use it: the exact decimal digits of a double at a
// given precision, which the C++ library's floating-point to_chars would give where it has one
// (Emscripten's has not). The formats are compiled, so that only the writer of a double is
// linked.
#include <fmt/compile.h>

namespace emecalc {

std::string FixedDecimalText(double value, int decimals) {
  return fmt::format(FMT_COMPILE("{:.{}f}"), value, decimals);
}

std::string SignificantDigitsText(double value, int digits) {
  return fmt::format(FMT_COMPILE("{:.{}g}"), value, digits);
}

}  // namespace emecalc

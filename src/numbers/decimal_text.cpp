#include "numbers/decimal_text.h"

#include <array>

// {fmt}, header-only, as the number forms use it: the exact decimal digits of a double at a
// given precision, which the C++ library's floating-point to_chars would give where it has one
// (Emscripten's has not). The formats are compiled and written into an array of characters, as
// the number forms write theirs, so that one writer of a double serves them all.
#include <fmt/compile.h>

namespace emecalc {
namespace {

// Room for any double with up to 17 decimals: 309 digits before the point, the sign, the point
// and the decimals.
using DecimalRoom = std::array<char, 336>;

}  // namespace

std::string FixedDecimalText(double value, int decimals) {
  DecimalRoom text;
  const auto written =
      fmt::format_to_n(text.data(), text.size(), FMT_COMPILE("{:.{}f}"), value, decimals);
  return {text.data(), written.out};
}

std::string SignificantDigitsText(double value, int digits) {
  DecimalRoom text;
  const auto written =
      fmt::format_to_n(text.data(), text.size(), FMT_COMPILE("{:.{}g}"), value, digits);
  return {text.data(), written.out};
}

}  // namespace emecalc

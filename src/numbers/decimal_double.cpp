/*
 * Screens the characters, then lets fast_float convert, because fast_float alone would also take
 * words such as inf and nan.
 */
#include "numbers/decimal_double.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <system_error>

namespace emecalc {

std::optional<double> ReadDecimalDouble(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+' ||
      text.find_first_not_of("0123456789.-eE+") != std::string_view::npos)
    return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const fast_float::from_chars_result read = fast_float::from_chars(text.data(), end, value);
  // Text left over is a refusal too: "1.5-2" converts only up to the minus sign.
  if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace emecalc

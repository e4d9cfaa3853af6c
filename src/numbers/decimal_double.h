#pragma once

#include <optional>
#include <string_view>

namespace emecalc {

// A plain decimal number as options give one (a degree, a frequency, a height): an optional
// sign, digits with an optional point, an optional exponent, and nothing around it. The
// nearest double, whatever the locale; nothing for any other text and for a value beyond the
// range of double.
std::optional<double> ReadDecimalDouble(std::string_view text);

}  // namespace emecalc

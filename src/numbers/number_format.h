#pragma once

#include <string>

namespace emecalc {

// The free-format text of a single-precision value: a sign position (blank or '-'), then at
// most seven significant digits in fixed or exponent notation, or 1.#INF, 1.#IND, 1.#NAN.
// No trailing space. Pure: no locale, no global state.
std::string FormatNumber(float value);

}  // namespace emecalc

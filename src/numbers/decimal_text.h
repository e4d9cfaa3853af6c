#pragma once

#include <string>

namespace emecalc {

// A finite double as plain decimal text, correctly rounded from its exact binary value (ties
// to even), whatever the locale: the writing side of ReadDecimalDouble.

// With a fixed number of decimals (0 to 17), as printf's "%.*f" writes it: "-0.50", "123.457".
std::string FixedDecimalText(double value, int decimals);

// With a number of significant digits (1 to 17), as printf's "%.*g" writes it: trailing zeros
// dropped, an exponent below 1e-4 and from 10^digits up: "251.6523", "1.5e+10".
std::string SignificantDigitsText(double value, int digits);

}  // namespace emecalc

#pragma once

#include <string>
#include <string_view>

#include "numbers/number_field.h"

namespace emecalc {

// What the command line says of value `index` (1 to 9) whose text does not read, naming the
// text: "value 1 (NaN) is not a number", "value 9 (1E39): Overflow", and for a decimal comma
// "value 6 (0,5) has a decimal comma: write 0.5". The status must not be Ok.
std::string ValueProblem(int index, std::string_view text, FieldStatus status);

}  // namespace emecalc

#pragma once

#include <string_view>

#include "numbers/number_field.h"

namespace emecalc {

// What the command line says of a value that does not read, or the empty text when it does.
std::string_view FieldProblem(FieldStatus status);

}  // namespace emecalc

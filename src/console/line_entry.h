#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace emecalc {

// Line entry of one number: the prompt and "? ", the edited line, then the field is checked;
// a rejected line is answered with "Redo from start" (after "Overflow" or "Type mismatch"
// where the number says so) and asked again until one is accepted.
Task<float> ReadNumber(Console& console, std::string_view prompt);

// Line entry of one text field, quoted or not, asked again until accepted.
Task<std::string> ReadText(Console& console, std::string_view prompt);

// A copy in which a-z become A-Z; every other byte is unchanged.
std::string ToUpper(std::string_view text);

}  // namespace emecalc

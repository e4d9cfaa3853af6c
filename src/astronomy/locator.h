#pragma once

#include <optional>
#include <string_view>

#include "astronomy/station.h"

namespace emecalc {

// The centre of a Maidenhead locator of 4, 6 or 8 characters, in any case: a field of 20 by 10
// degrees (A to R each), a square of 2 by 1 (0 to 9 each), a subsquare of 5 by 2.5 minutes
// (A to X each) and an extended square of 30 by 15 seconds (0 to 9 each); height 0. Nothing
// when the text is not such a locator.
std::optional<Station> DecodeLocator(std::string_view locator);

}  // namespace emecalc

#pragma once

namespace emecalc {

// True when the user asks programs for no colour: the environment variable NO_COLOR is set to
// a value that is not empty. The screens are then drawn as on a monochrome terminal.
bool MonochromeRequested();

}  // namespace emecalc

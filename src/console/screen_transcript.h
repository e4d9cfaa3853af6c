#pragma once

#include <string>

#include "console/console_state.h"

namespace emecalc {

// The screen as a transcript writes it: rows 1 to the last row that is not blank, each
// without its trailing blanks and ended by a line feed, then one line holding a single form
// feed. Characters are their screen glyphs in UTF-8. Empty when all 25 rows are blank.
std::string ScreenTranscript(const Screen& screen);

}  // namespace emecalc

#pragma once

#include <string>
#include <string_view>

namespace emecalc {

// Solves the station of one line of a batch (the line without its line end) and appends its
// output line, also without a line end, to out. A blank line, or one whose first character
// after blanks is '#', is appended unchanged. A station's output is its nine values in the
// free format without the plus blank, separated by commas, the solved one in its place.
// When the station cannot be read or solved, the columns still line up: the values that were
// read stand in their places, the unknown and any unreadable value are left empty.
// Returns the reason for such a station ("Division by zero", "value 3: Overflow"), else "".
std::string SolveBatchLine(std::string_view line, std::string& out);

// The output line of a line that could not be taken at all: nine empty columns.
void AppendEmptyStation(std::string& out);

}  // namespace emecalc

#pragma once

namespace emecalc {

// Makes sure descriptors 0, 1 and 2 are open before the program opens anything, so that none
// of its own files or pipes can take one of those numbers. A closed standard input or error is
// opened on /dev/null (NUL on Windows): a closed input then reads as an empty one. A closed
// standard output is an error: a one-line message on standard error and false; the program
// ends with status 1. On Windows the three are put in binary mode as well, so that their bytes
// are the program's own, as everywhere else.
[[nodiscard]] bool OpenStandardDescriptors();

// The message for a closed standard output, on standard error.
void ReportClosedOutput();

}  // namespace emecalc

#pragma once

#include <string>
#include <vector>

#include "commandline/station_output.h"

namespace emecalc {

// The longest batch line taken; a longer one is reported and skipped without being kept.
inline constexpr std::size_t kLongestBatchLine = 4096;

// Solves every station of the files in turn ("-", or no file at all: in_fd), streaming: the
// output of each input line on out_fd in the format, and each problem on err_fd as
// "emecalc: FILE:LINE: reason". Lines end with a line feed, a carriage return and a line
// feed, or a carriage return alone. A file that cannot be read is reported and skipped.
// Returns the exit status: 0 when every station was solved, 1 when a station, a file or the
// output failed.
int SolveBatch(const std::vector<std::string>& files, const OutputOptions& options, int in_fd,
               int out_fd, int err_fd);

}  // namespace emecalc

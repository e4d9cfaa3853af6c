#pragma once

#include "astronomy/utc_time.h"
#include "commandline/command_line.h"
#include "commandline/moon_request.h"

namespace emecalc {

// Writes the Moon's rows (or with --windows its windows) for the station of --moon on out_fd;
// now stands for the time when none was given. Returns the exit status.
int MoonForm(const CommandLine& command, const UtcInstant& now, int out_fd, int err_fd);

}  // namespace emecalc

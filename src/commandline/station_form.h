#pragma once

#include "astronomy/utc_time.h"
#include "commandline/command_line.h"

namespace emecalc {

// Solves the station of the nine-value form, once or for each step of its sweeps, and writes
// it on out_fd: the solved value alone, or with --format, --header or a sweep each station in
// the format. A failure is told on err_fd as "emecalc: error: cause" ("emecalc: step K: ..."
// in a sweep). With moon as the path loss, the path loss of the Moon's rows at each of their
// times (now when none was given), and with a span each station after its time. Returns 0
// when every station was solved, else 1.
int SolveStationForm(const CommandLine& command, const UtcInstant& now, int out_fd, int err_fd);

}  // namespace emecalc

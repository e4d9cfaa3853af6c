#pragma once

#include "commandline/command_line.h"

namespace emecalc {

// Carries out every form but the dialogue on the three descriptors and returns the exit
// status: 0 done, 1 a station, a file or the output failed, 2 a usage error.
int RunCommandLine(const CommandLine& command, int in_fd, int out_fd, int err_fd);

}  // namespace emecalc

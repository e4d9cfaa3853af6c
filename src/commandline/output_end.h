#pragma once

#include "system/buffered_output.h"

namespace emecalc {

// Writes what is pending; when this or an earlier write failed, tells why on err_fd and
// returns status 1, else the status given.
int EndOutput(BufferedOutput& output, int err_fd, int status);

}  // namespace emecalc

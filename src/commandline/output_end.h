#pragma once

#include "system/buffered_output.h"

namespace emecalc {

// Writes what is pending; when this or an earlier write failed, tells why on err_fd as every
// failed write of standard output is told and returns its status, else the status given.
int EndOutput(BufferedOutput& output, int err_fd, int status);

}  // namespace emecalc

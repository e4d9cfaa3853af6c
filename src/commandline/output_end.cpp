/*
 * Closes a run's standard output: a failed last flush overrides the status the caller had reached.
 */
#include "commandline/output_end.h"

#include "system/write_failure.h"

namespace emecalc {

int EndOutput(BufferedOutput& output, int err_fd, int status) {
  if (Flush(output)) return status;
  return ReportWriteFailure(FailedOutput::StandardOutput, output.error, err_fd);
}

}  // namespace emecalc

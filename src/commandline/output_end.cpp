#include "commandline/output_end.h"

#include <cstring>
#include <string>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

namespace emecalc {

int EndOutput(BufferedOutput& output, int err_fd, int status) {
  if (Flush(output)) return status;
  WriteMessage(err_fd, std::string("emecalc: write error: ") + std::strerror(output.error) + "\n");
  return kExitNotAllSolved;
}

}  // namespace emecalc

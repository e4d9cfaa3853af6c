#include "commandline/station_form.h"

#include <string>

#include "commandline/output_end.h"
#include "commandline/station_output.h"
#include "linkbudget/station_solve.h"
#include "numbers/number_field.h"
#include "numbers/number_format.h"
#include "runtime/program_exit.h"
#include "system/buffered_output.h"
#include "system/checked_write.h"

namespace emecalc {
namespace {

// Sets the swept quantity to its value k, read as the entry reads its text.
void SetSwept(StationParameters& values, const Sweep& sweep, long k) {
  values[static_cast<std::size_t>(sweep.quantity)] =
      ReadNumberField(SweepValueText(sweep, k)).value;
}

}  // namespace

int SolveStationForm(const CommandLine& command, int out_fd, int err_fd) {
  BufferedOutput output;
  output.fd = out_fd;
  const OutputOptions& options = command.output;
  if (!command.whole_station && command.sweeps.empty()) {
    const StationSolution solution = SolveStationFor(command.station, command.unknown);
    const StationRecord record = RecordOf(solution);
    if (record.solved == 0) {
      WriteMessage(err_fd, "emecalc: " + ProblemText(record) + "\n");
      return kExitNotAllSolved;
    }
    Write(output, PlainNumber(record.values[static_cast<std::size_t>(record.solved)]) + "\n");
    return EndOutput(output, err_fd, kExitNormal);
  }

  if (options.header && options.format == OutputFormat::Csv) {
    AppendHeaderLine(output.pending);
    output.pending += '\n';
  }
  const Sweep none{0, 0, 0, 0, 1};  // one value: the station as given
  const Sweep& slow = command.sweeps.empty() ? none : command.sweeps[0];
  const Sweep& fast = command.sweeps.size() < 2 ? none : command.sweeps[1];
  int status = kExitNormal;
  long line = 0;
  StationParameters values = command.station;
  for (long i = 0; i < slow.count && output.error == 0; ++i) {
    if (slow.quantity != 0) SetSwept(values, slow, i);
    for (long j = 0; j < fast.count && output.error == 0; ++j) {
      if (fast.quantity != 0) SetSwept(values, fast, j);
      const StationRecord record = RecordOf(SolveStationFor(values, command.unknown));
      AppendStation(options.format, ++line, record, output.pending);
      Write(output, {});
      if (record.solved == 0) {
        status = kExitNotAllSolved;
        Flush(output);  // keeps the order of both on a terminal
        const std::string step =
            command.sweeps.empty() ? "" : "step " + std::to_string(line) + ": ";
        WriteMessage(err_fd, "emecalc: " + step + ProblemText(record) + "\n");
      }
    }
  }
  return EndOutput(output, err_fd, status);
}

}  // namespace emecalc

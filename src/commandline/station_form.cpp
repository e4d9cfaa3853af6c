#include "commandline/station_form.h"

#include <string>

#include "astronomy/moon_columns.h"
#include "commandline/moon_request.h"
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

// The place of the path loss among the nine values.
constexpr std::size_t kPathLossIndex = 4;

// Sets the swept quantity to its value k, read as the entry reads its text.
void SetSwept(StationParameters& values, const Sweep& sweep, long k) {
  values[static_cast<std::size_t>(sweep.quantity)] =
      ReadNumberField(SweepValueText(sweep, k)).value;
}

// The station's output after its time: the first column in CSV, the first key in JSON, the
// first line in text.
void AppendTimedStation(OutputFormat format, long line, const UtcInstant& time,
                        const StationRecord& record, std::string& out) {
  std::string station;
  AppendStation(format, line, record, station);
  const std::string text = UtcText(time);
  switch (format) {
    case OutputFormat::Csv:
      out += text + "," + station;
      return;
    case OutputFormat::Json:
      out += "{\"time_utc\": \"" + text + "\", " + station.substr(1);
      return;
    case OutputFormat::Text:
      out += "Time (UTC) " + text + "\n" + station;
      return;
  }
}

// The path loss of the Moon's row at the time, read as the entry reads its 7 digits.
float MoonPathLoss(const MoonRequest& moon, const UtcInstant& time) {
  return ReadNumberField(PathLossText(MoonRowAt(*moon.station, moon.dx, moon.frequency_mhz, time)))
      .value;
}

// Each time of the span solved with the Moon's path loss then, after its time.
int SolveOverSpan(const CommandLine& command, int out_fd, int err_fd) {
  BufferedOutput output;
  output.fd = out_fd;
  const OutputFormat format = command.output.format;
  if (command.output.header && format == OutputFormat::Csv) {
    output.pending += "time_utc,";
    AppendHeaderLine(output.pending);
    output.pending += '\n';
  }
  const MoonTimes times = TimesOf(command.moon, UtcInstant{});
  int status = kExitNormal;
  StationParameters values = command.station;
  for (std::int64_t k = 0; k < times.count && output.error == 0; ++k) {
    const UtcInstant time = AddSeconds(times.first, k * times.step_seconds);
    values[kPathLossIndex] = MoonPathLoss(command.moon, time);
    const StationRecord record = RecordOf(SolveStationFor(values, command.unknown));
    AppendTimedStation(format, static_cast<long>(k + 1), time, record, output.pending);
    FlushIfLarge(output);
    if (record.solved == 0) {
      status = kExitNotAllSolved;
      Flush(output);  // keeps the order of both on a terminal
      WriteMessage(err_fd, "emecalc: " + UtcText(time) + ": " + ProblemText(record) + "\n");
    }
  }
  return EndOutput(output, err_fd, status);
}

}  // namespace

int SolveStationForm(const CommandLine& command, const UtcInstant& now, int out_fd, int err_fd) {
  if (command.path_loss_from_moon) {
    if (command.moon.from) return SolveOverSpan(command, out_fd, err_fd);
    // One time: the solve of the nine values with the path loss as if typed.
    CommandLine typed = command;
    typed.path_loss_from_moon = false;
    typed.station[kPathLossIndex] = MoonPathLoss(command.moon, TimesOf(command.moon, now).first);
    return SolveStationForm(typed, now, out_fd, err_fd);
  }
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
      FlushIfLarge(output);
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

/*
 * Produces the output of a Moon request: either the windows between two times, or one row for each
 * time that TimesOf yields. Text gathers in a BufferedOutput, FlushIfLarge is called along the
 * way, and EndOutput finishes the output and settles the exit status.
 */
#include "commandline/moon_form.h"

#include <vector>

#include "astronomy/moon_windows.h"
#include "commandline/moon_output.h"
#include "commandline/output_end.h"
#include "runtime/program_exit.h"
#include "system/buffered_output.h"

namespace emecalc {
namespace {

// Needs station, from and to to be set; dx joins as a second station when given.
void WriteWindows(const CommandLine& command, BufferedOutput& output) {
  const MoonRequest& request = command.moon;
  std::vector<Station> stations = {*request.station};
  if (request.dx) stations.push_back(*request.dx);
  if (command.output.header) {
    AppendWindowHeader(output.pending);
    output.pending += '\n';
  }
  for (const MoonWindow& window :
       FindMoonWindows(stations, *request.from, *request.to, request.minimum_elevation_deg))
    AppendWindow(command.output.format, window, output.pending);
  FlushIfLarge(output);
}

}  // namespace

int MoonForm(const CommandLine& command, const UtcInstant& now, int out_fd, int err_fd) {
  BufferedOutput output;
  output.fd = out_fd;
  if (command.moon.windows) {
    WriteWindows(command, output);
    return EndOutput(output, err_fd, kExitNormal);
  }
  const MoonTimes times = TimesOf(command.moon, now);
  // A failed write ends the loop early, so the remaining rows are not computed for nothing.
  for (std::int64_t k = 0; k < times.count && output.error == 0; ++k) {
    const MoonRequest& moon = command.moon;
    const MoonRow row = MoonRowAt(*moon.station, moon.dx, moon.frequency_mhz,
                                  AddSeconds(times.first, k * times.step_seconds));
    // The column names are taken from a computed row, so the header waits for the first one.
    if (k == 0 && command.output.header) {
      AppendMoonHeader(row, output.pending);
      output.pending += '\n';
    }
    AppendMoonRow(command.output.format, row, output.pending);
    FlushIfLarge(output);
  }
  return EndOutput(output, err_fd, kExitNormal);
}

}  // namespace emecalc

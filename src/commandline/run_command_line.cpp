/*
 * Sends a parsed command to the code for its form and turns the outcome into the exit status.
 * Results go to out_fd through Print, where a failed write becomes the returned status, while
 * messages go to err_fd and leave the status alone.
 */
#include "commandline/run_command_line.h"

#include <cerrno>
#include <string>

#include "commandline/batch_solve.h"
#include "commandline/station_solve.h"
#include "commandline/usage_text.h"
#include "runtime/program_exit.h"
#include "system/checked_write.h"
#include "system/write_failure.h"

namespace emecalc {
namespace {

// Standard output's text, and status 1 when it could not be written (a full disk, say).
int Print(int out_fd, int err_fd, std::string_view text) {
  if (WriteAll(out_fd, text)) return kExitNormal;
  // errno is passed on at once, before another call can change it.
  return ReportWriteFailure(FailedOutput::StandardOutput, errno, err_fd);
}

int SolveOneStation(const StationParameters& values, int out_fd, int err_fd) {
  const StationSolution solution = SolveStation(values);
  // The failure must be ruled out first, because the unknown's place holds a solved value only
  // after a successful solve.
  if (solution.failure) {
    WriteMessage(err_fd, "emecalc: " + std::string(ErrorMessage(*solution.failure)) + "\n");
    return kExitNotAllSolved;
  }
  return Print(out_fd, err_fd,
               PlainNumber(solution.values[static_cast<std::size_t>(solution.unknown)]) + "\n");
}

}  // namespace

int RunCommandLine(const CommandLine& command, int in_fd, int out_fd, int err_fd) {
  switch (command.form) {
    case ProgramForm::Help:
      return Print(out_fd, err_fd, HelpText());
    case ProgramForm::Version:
      return Print(out_fd, err_fd, VersionText());
    case ProgramForm::SolveStation:
      return SolveOneStation(command.station, out_fd, err_fd);
    case ProgramForm::SolveBatch:
      return SolveBatch(command.files, in_fd, out_fd, err_fd);
    case ProgramForm::UsageError:
    case ProgramForm::Dialogue:  // not a command-line form; the caller runs the screens
      break;
  }
  // Both forms that break end here with the usage status; the dialogue brings no problem text, so
  // it gets fixed words.
  WriteMessage(err_fd, UsageErrorText(command.form == ProgramForm::UsageError
                                          ? command.problem
                                          : "the screens are not a command-line form"));
  return kExitUsage;
}

}  // namespace emecalc

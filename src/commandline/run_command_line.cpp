#include "commandline/run_command_line.h"

#include <cerrno>
#include <chrono>
#include <string>

#include "commandline/batch_solve.h"
#include "commandline/moon_form.h"
#include "commandline/station_form.h"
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

// The clock's time, to the whole second: the time of the Moon when none is given.
UtcInstant Now() {
  const auto since_1970 = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  constexpr std::int64_t k1970To2000 = 946684800;
  return {static_cast<std::int64_t>(since_1970.count()) - k1970To2000, 0, 0};
}

// The Moon's forms need the clock only when no time was given.
bool NeedsClock(const MoonRequest& request) { return !request.at && !request.from; }

}  // namespace

int RunCommandLine(const CommandLine& command, int in_fd, int out_fd, int err_fd) {
  switch (command.form) {
    case ProgramForm::Help:
      return Print(out_fd, err_fd, HelpText());
    case ProgramForm::Version:
      return Print(out_fd, err_fd, VersionText());
    case ProgramForm::SolveStation:
    case ProgramForm::Moon: {
      const bool needs_clock = (command.form == ProgramForm::Moon || command.path_loss_from_moon) &&
                               NeedsClock(command.moon);
      const UtcInstant now = needs_clock ? Now() : UtcInstant{};
      if (needs_clock && !IsWithinTheYears(now)) {
        WriteMessage(err_fd, "emecalc: the clock's time " + UtcText(now) +
                                 " is outside the years " + std::to_string(kFirstYear) + " to " +
                                 std::to_string(kLastYear) + ": give the time with --at\n");
        return kExitUsage;
      }
      if (command.form == ProgramForm::Moon) return MoonForm(command, now, out_fd, err_fd);
      return SolveStationForm(command, now, out_fd, err_fd);
    }
    case ProgramForm::SolveBatch:
      return SolveBatch(command.files, command.output, in_fd, out_fd, err_fd);
    case ProgramForm::UsageError:
    case ProgramForm::Dialogue:  // not a command-line form; the caller runs the screens
      break;
  }
  const UsageError usage = command.form == ProgramForm::UsageError
                               ? command.usage_error
                               : UsageError{"the screens are not a command-line form"};
  WriteMessage(err_fd, UsageErrorText(usage.problem));
  return ExitStatus(usage);
}

}  // namespace emecalc

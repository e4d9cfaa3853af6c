#include "console/fatal_end.h"

#include <chrono>
#include <string>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/screen_output.h"

namespace emecalc {
namespace {

// The module name, filled with blanks to eight characters.
constexpr std::string_view kModuleNameField = "KOTA    ";
constexpr std::string_view kBreakMessage = "*Break*";
constexpr std::string_view kReturnPrompt = "Hit any key to return to system";

// How long keys typed after a report are ignored before the pause waits for its key.
constexpr std::chrono::milliseconds kPauseBeforeWait{200};

}  // namespace

Task<> ReportFailure(Console& console, RunTimeFailure failure) {
  std::string report{ErrorMessage(failure.error)};
  report += " in ";
  report += "module ";
  report += kModuleNameField;
  report += " at address ";
  report += FormatLocation(failure.location);
  // Plain output at the cursor in the colours already set; row 25 may be used.
  NewLine(console, kReportRows);
  WriteCharacters(console, report, kReportRows);
  NewLine(console, kReportRows);
  co_await EndProcedure(console, kReportRows);
}

Task<> ReportBreak(Console& console) {
  DiscardTypedAhead(console);
  // Ordinary output, right after the typed text: it wraps by scrolling rows 1 to 24 and leaves
  // row 25 (the key label line, while it is shown) alone.
  WriteCharacters(console, kBreakMessage);
  co_await EndProcedure(console, kOutputRows);
}

Task<> EndProcedure(Console& console, int last_row) {
  if (!IsInteractive(console)) co_return;
  NewLine(console, last_row);
  WriteCharacters(console, kReturnPrompt, last_row);
  co_await TimedPause(console, kPauseBeforeWait);
  DiscardTypedAhead(console);
  co_await AwaitAnyKey(console);  // not shown
  NewLine(console, last_row);
}

Task<Ending> EndOn(Console& console, Ending ending) {
  // A report's pause may meet an ending of its own (a signal): then that one's status.
  std::optional<Ending> during_report;
  if (const auto* failure = std::get_if<RunTimeFailure>(&ending)) {
    during_report = co_await Caught(ReportFailure(console, *failure));
  } else if (std::holds_alternative<BreakRequested>(ending)) {
    during_report = co_await Caught(ReportBreak(console));
  }
  const Ending ended = during_report ? *during_report : ending;
  EndProgram(console, ExitStatus(ended));
  co_return ended;
}

}  // namespace emecalc

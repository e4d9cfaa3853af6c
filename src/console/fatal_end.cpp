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

void FatalError(Console& console, RunTimeError error, FailureLocation location) {
  std::string report{ErrorMessage(error)};
  report += " in ";
  report += "module ";
  report += kModuleNameField;
  report += " at address ";
  report += FormatLocation(location);
  // Plain output at the cursor in the colours already set; row 25 may be used.
  NewLine(console, kReportRows);
  WriteCharacters(console, report, kReportRows);
  NewLine(console, kReportRows);
  EndProcedure(console, kExitFatal, kReportRows);
}

void EndOnBreak(Console& console) {
  DiscardTypedAhead(console);
  // Ordinary output, right after the typed text: it wraps by scrolling rows 1 to 24 and leaves
  // row 25 (the key label line, while it is shown) alone.
  WriteCharacters(console, kBreakMessage);
  EndProcedure(console, kExitBreak, kOutputRows);
}

void EndProcedure(Console& console, int status, int last_row) {
  if (IsInteractive(console)) {
    NewLine(console, last_row);
    WriteCharacters(console, kReturnPrompt, last_row);
    Pause(console, kPauseBeforeWait);
    DiscardTypedAhead(console);
    AwaitAnyKey(console);  // not shown
    NewLine(console, last_row);
  }
  EndProgram(console, status);
}

}  // namespace emecalc

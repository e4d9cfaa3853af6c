#include "console/fatal_end.h"

#include <chrono>
#include <string>

#include "console/keyboard.h"
#include "console/program_end.h"

namespace emecalc {
namespace {

// The module name, filled with blanks to eight characters.
constexpr std::string_view kModuleNameField = "KOTA    ";
constexpr std::string_view kBreakMessage = "*Break*";
constexpr std::string_view kReturnPrompt = "Hit any key to return to system";

// How long keys typed after a report are ignored before the pause waits for its key.
constexpr std::chrono::milliseconds kPauseBeforeWait{200};

// The report is written below the program's own screen handling: it may use row 25, and a line
// end made on row 25 scrolls all 25 rows up by one.
void ReportNewLine(ConsoleState& state) {
  state.cursor_column = 1;
  if (state.cursor_row < kRows) {
    ++state.cursor_row;
    return;
  }
  for (int row = 0; row + 1 < kRows; ++row)
    state.screen[static_cast<std::size_t>(row)] = state.screen[static_cast<std::size_t>(row + 1)];
  state.screen[kRows - 1].fill(Cell{' ', state.attribute});
}

// Writes the text at the cursor in the colours already set, wrapping past column 80.
void WriteReportText(ConsoleState& state, std::string_view text) {
  for (char c : text) {
    if (state.cursor_column > kColumns) ReportNewLine(state);
    state.screen[static_cast<std::size_t>(state.cursor_row - 1)]
                [static_cast<std::size_t>(state.cursor_column - 1)] =
        Cell{static_cast<std::uint8_t>(c), state.attribute};
    ++state.cursor_column;
  }
}

}  // namespace

void FatalError(Console& console, RunTimeError error, FailureLocation location) {
  std::string report{ErrorMessage(error)};
  report += " in ";
  report += "module ";
  report += kModuleNameField;
  report += " at address ";
  report += FormatLocation(location);
  // Plain output at the cursor in the colours already set; row 25 may be used.
  ReportNewLine(console.state);
  WriteReportText(console.state, report);
  ReportNewLine(console.state);
  EndProcedure(console, kExitFatal);
}

void EndOnBreak(Console& console) {
  DiscardTypedAhead(console);
  WriteReportText(console.state, kBreakMessage);
  EndProcedure(console, kExitBreak);
}

void EndProcedure(Console& console, int status) {
  if (IsInteractive(console)) {
    ReportNewLine(console.state);
    WriteReportText(console.state, kReturnPrompt);
    Pause(console, kPauseBeforeWait);
    DiscardTypedAhead(console);
    AwaitAnyKey(console);  // not shown
    ReportNewLine(console.state);
  }
  EndProgram(console, status);
}

}  // namespace emecalc

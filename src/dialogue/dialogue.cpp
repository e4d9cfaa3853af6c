#include "dialogue/dialogue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/fatal_end.h"
#include "console/keyboard.h"
#include "console/line_entry.h"
#include "console/program_end.h"
#include "console/screen_output.h"
#include "linkbudget/solver.h"
#include "linkbudget/station.h"
#include "runtime/program_exit.h"
#include "runtime/run_time_error.h"

namespace emecalc {
namespace {

constexpr std::array<std::string_view, 6> kIntroductionText = {
    "This program calculates EME station capability based on the method",
    "detailed in the 1991 VORB Handbook.  The program will determine any",
    "of the following parameters as an unknown based on input of the other",
    "parameters.  Simply enter the known values when prompted.  Enter -1 ",
    "for the unknown parameter you wish to calculate.  The program will ",
    "then find its actual value.  Please - only one unknown per run !!",
};

constexpr std::string_view kPausePrompt = "Press any key to continue...";
constexpr std::string_view kClosingQuestion = "Another Run (Y/N)";

// The colour pairs of the screens: foreground, then background.
struct ColorPair {
  int foreground;
  int background;
};
constexpr ColorPair kIntroductionAndEntry{11, 4};  // light cyan on red
constexpr ColorPair kIntroductionPause{27, 4};     // blinking light cyan on red
constexpr ColorPair kResults{4, 11};               // red on cyan
constexpr ColorPair kHighlight{30, 11};            // blinking yellow on cyan
constexpr ColorPair kClosing{0, 10};               // black on green

constexpr int kLabelColumn = 20;
constexpr int kPauseRow = 22;
constexpr int kClosingRow = 12;
constexpr int kClosingColumn = 27;

// The label of parameter i stands on row 9 + i: rows 10 to 18.
constexpr int LabelRow(ParameterIndex i) { return 9 + i; }

using Labels = std::array<std::string_view, kParameterCount + 1>;

// What the dialogue holds for the whole program.
struct Dialogue {
  Console& console;                // the screen and keys it runs on
  Labels parameter_labels{};       // the label of each parameter, 1 to 9
  LinkBudget budget{};             // the station's values and the solver's, kept between runs
  std::string another_run_answer;  // the last answer to the closing question
};

void Use(Console& console, ColorPair colors) {
  SetColors(console, colors.foreground, colors.background);
}

// One key ends the pause; keys typed beyond it stay queued for the next entry.
void WaitForKey(Console& console) { AwaitKey(console); }

// How the introduction and the results end: three empty lines, the pause prompt on row 22 in
// `colors`, and one key.
void Pause(Console& console, ColorPair colors) {
  for (int blank = 0; blank < 3; ++blank) WriteLine(console, "");
  MoveCursor(console, kPauseRow, kLabelColumn);
  Use(console, colors);
  WriteLine(console, kPausePrompt);
  WaitForKey(console);
}

void ShowIntroduction(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kIntroductionAndEntry);
  ClearScreen(console);
  for (std::string_view line : kIntroductionText) WriteLine(console, line);
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    MoveCursor(console, LabelRow(i), kLabelColumn);
    WriteText(console, dialogue.parameter_labels[static_cast<std::size_t>(i)]);
  }
  Pause(console, kIntroductionPause);
}

void EnterParameters(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kIntroductionAndEntry);
  ClearScreen(console);
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    MoveCursor(console, LabelRow(i), kLabelColumn);
    WriteText(console, dialogue.parameter_labels[static_cast<std::size_t>(i)]);
    dialogue.budget.Parameters[static_cast<std::size_t>(i)] = ReadNumber(console, "");
  }
}

void ShowResults(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kResults);
  ClearScreen(console);
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    MoveCursor(console, LabelRow(i), kLabelColumn);
    if (i == dialogue.budget.UnknownIndex) {
      Use(console, kHighlight);
      WriteText(console, dialogue.parameter_labels[index]);
      WriteNumberLine(console, dialogue.budget.Parameters[index]);
      Use(console, kResults);
    } else {
      WriteText(console, dialogue.parameter_labels[index]);
      WriteNumberLine(console, dialogue.budget.Parameters[index]);
    }
  }
  Pause(console, kResults);
}

bool AskAnotherRun(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kClosing);
  ClearScreen(console);
  MoveCursor(console, kClosingRow, kClosingColumn);
  dialogue.another_run_answer = ReadText(console, kClosingQuestion);
  return ToUpper(dialogue.another_run_answer) == "Y";
}

[[noreturn]] void RunLoop(Dialogue& dialogue) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i)
    dialogue.parameter_labels[static_cast<std::size_t>(i)] = ParameterLabel(i);
  ShowIntroduction(dialogue);
  do {
    EnterParameters(dialogue);
    ChooseUnknown(dialogue.budget);
    if (const std::optional<SolveFailure> failure = SolveUnknown(dialogue.budget))
      FatalError(dialogue.console, failure->error, ReportedLocation(*failure));
    ShowResults(dialogue);
  } while (AskAnotherRun(dialogue));
  EndProgram(dialogue.console, kExitNormal);
}

// Runs the dialogue and turns a failure raised anywhere inside it into its end.
[[noreturn]] void RunToAnEnd(Console& console) {
  Dialogue dialogue{console, {}, {}, {}};
  try {
    RunLoop(dialogue);
  } catch (const RunTimeFailure& failure) {
    FatalError(console, failure.error, failure.location);
  } catch (const BreakRequested&) {
    EndOnBreak(console);
  }
}

}  // namespace

int RunDialogue(Console& console) {
  try {
    try {
      RunToAnEnd(console);
    } catch (const TerminationRequested& termination) {
      EndProgram(console, termination.status);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

std::uint8_t SolvedValueAttribute() {
  return AttributeFor(kHighlight.foreground, kHighlight.background);
}

}  // namespace emecalc

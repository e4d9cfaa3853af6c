#include "dialogue/dialogue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/fatal_end.h"
#include "console/keyboard.h"
#include "console/line_entry.h"
#include "console/screen_output.h"
#include "linkbudget/solve_failure.h"
#include "linkbudget/solver.h"
#include "linkbudget/station.h"
#include "runtime/program_exit.h"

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
  // Adding 16 to a foreground makes it blink: 27 is 11 + 16, and 30 is 14 + 16. Backgrounds have
  // only eight colours, so 11 is cyan here (11 - 8 = 3) though it is light cyan as a foreground.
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

// How the introduction and the results end: three empty lines, the pause prompt on row 22 in
// `colors`, and one key; keys typed beyond it stay queued for the next entry.
Task<> PauseForKey(Console& console, ColorPair colors) {
  for (int blank = 0; blank < 3; ++blank) WriteLine(console, "");
  MoveCursor(console, kPauseRow, kLabelColumn);
  Use(console, colors);
  WriteLine(console, kPausePrompt);
  co_await AwaitPauseKey(console);
}

Task<> ShowIntroduction(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kIntroductionAndEntry);
  ClearScreen(console);
  for (std::string_view line : kIntroductionText) WriteLine(console, line);
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    MoveCursor(console, LabelRow(i), kLabelColumn);
    WriteText(console, dialogue.parameter_labels[static_cast<std::size_t>(i)]);
  }
  co_await PauseForKey(console, kIntroductionPause);
}

Task<> EnterParameters(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kIntroductionAndEntry);
  ClearScreen(console);
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    MoveCursor(console, LabelRow(i), kLabelColumn);
    WriteText(console, dialogue.parameter_labels[static_cast<std::size_t>(i)]);
    dialogue.budget.Parameters[static_cast<std::size_t>(i)] = co_await ReadNumber(console, "");
  }
}

Task<> ShowResults(Dialogue& dialogue) {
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
  co_await PauseForKey(console, kResults);
}

Task<bool> AskAnotherRun(Dialogue& dialogue) {
  Console& console = dialogue.console;
  Use(console, kClosing);
  ClearScreen(console);
  MoveCursor(console, kClosingRow, kClosingColumn);
  dialogue.another_run_answer = co_await ReadText(console, kClosingQuestion);
  co_return ToUpper(dialogue.another_run_answer) == "Y";
}

// The introduction, then runs until the closing question is not answered Y.
Task<> RunLoop(Dialogue& dialogue) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i)
    dialogue.parameter_labels[static_cast<std::size_t>(i)] = ParameterLabel(i);
  co_await ShowIntroduction(dialogue);
  do {
    co_await EnterParameters(dialogue);
    ChooseUnknown(dialogue.budget);
    if (const std::optional<SolveFailure> failure = SolveUnknown(dialogue.budget)) {
      // Reported where the report shows it: at the address of its formula and operation.
      co_await EndWith(Ending{RunTimeFailure{failure->error, ReportedLocation(*failure)}});
      co_return;
    }
    co_await ShowResults(dialogue);
  } while (co_await AskAnotherRun(dialogue));
}

}  // namespace

Task<Ending> RunDialogue(Console& console) {
  Dialogue dialogue{console, {}, {}, {}};
  const std::optional<Ending> ending = co_await Caught(RunLoop(dialogue));
  co_return co_await EndOn(console, ending ? *ending : Ending{ProgramEnd{kExitNormal}});
}

std::uint8_t SolvedValueAttribute() {
  // Taken from the same constant that ShowResults draws with, so the two cannot drift apart.
  return AttributeFor(kHighlight.foreground, kHighlight.background);
}

}  // namespace emecalc

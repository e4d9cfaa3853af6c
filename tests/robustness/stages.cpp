/*
 * Builds scripts of keys and waits that bring a program in a pseudo-terminal to a chosen waiting
 * place, then plays them. WayTo composes the steps without touching the terminal, drawing its
 * variations from the caller's generator, and Follow sends them in order until a text waited for
 * fails to appear. WayOutOf then supplies the keys that lead on from the place reached.
 */
#include "stages.h"

#include "expected_screens.h"

namespace emecalc::robustness {
namespace {

using e2e::kLabelColumn;

constexpr int kPauseRow = 22;
constexpr int kClosingRow = 12;
constexpr int kClosingColumn = 27;

Step Type(std::string bytes) {
  Step step;
  step.bytes = std::move(bytes);
  return step;
}

Step Press(VTermKey key) {
  Step step;
  step.kind = Step::Kind::Press;
  step.key = key;
  return step;
}

Step WaitForText(int row, int column, std::string_view text) {
  Step step;
  step.kind = Step::Kind::WaitForText;
  step.bytes = std::string(text);
  step.row = row;
  step.column = column;
  return step;
}

// Entries count from 1 but the labels from 0, so i = 1 reads kLabels[0]. An i of 0 would become a
// huge index in the cast.
std::string PromptOf(int i) {
  return std::string(e2e::kLabels[static_cast<std::size_t>(i - 1)]) + "? ";
}

// Entries 1 to count of the worked example; with no power, the fatal report follows the ninth.
void MakeEntries(std::vector<Step>& steps, int count, bool without_power, bool paced) {
  for (int i = 1; i <= count; ++i) {
    if (paced) steps.push_back(WaitForText(e2e::LabelRow(i), kLabelColumn, PromptOf(i)));
    // Without power only the first entry changes, to 0; the others stay those of the worked
    // example.
    const std::string_view value =
        i == 1 && without_power ? "0" : e2e::kWorkedExampleEntries[static_cast<std::size_t>(i - 1)];
    steps.push_back(Type(std::string(value) + "\r"));
  }
}

// Part of a line: digits, perhaps in insert mode, perhaps with the key label line shown.
void MakePartLine(std::vector<Step>& steps, Random& random) {
  if (random.Percent(30)) steps.push_back(Type("\x14"));  // Ctrl-T
  std::string digits;
  for (int n = random.Between(0, 6); n > 0; --n)
    digits.push_back(static_cast<char>('0' + random.Below(10)));
  steps.push_back(Type(digits));
  // Left comes before Ins so that the 5 is typed inside the digits, not after them. No Enter
  // follows, so the line stays unfinished.
  if (random.Percent(40)) {
    steps.push_back(Press(VTERM_KEY_LEFT));
    steps.push_back(Press(VTERM_KEY_INS));
    steps.push_back(Type("5"));
  }
}

}  // namespace

std::string_view StageName(Stage stage) {
  switch (stage) {
    case Stage::IntroductionPause:
      return "the introduction's pause";
    case Stage::LineEntry:
      return "line entry";
    case Stage::ResultsPause:
      return "the results' pause";
    case Stage::ClosingQuestion:
      return "the closing question";
    case Stage::FatalPause:
      return "the pause after a fatal report";
    case Stage::BreakPause:
      return "the pause after Ctrl-C";
  }
  // The switch has no default, so a compiler can warn when a new stage lacks a name.
  return "?";
}

std::vector<Step> WayTo(Stage stage, Random& random, bool paced) {
  // Keys typed before the program has set up the terminal would meet its start-up modes (echo,
  // Enter turned into a line feed, Ctrl-C and Ctrl-Z as signals): the introduction comes first.
  std::vector<Step> steps = {WaitForText(kPauseRow, kLabelColumn, e2e::kPausePrompt)};
  if (stage == Stage::IntroductionPause) return steps;
  steps.push_back(Type(" "));
  switch (stage) {
    case Stage::LineEntry:
    case Stage::BreakPause: {
      // At most 8 of the nine entries are completed, so one is left to wait in. With made = 3,
      // entries 1 to 3 are typed and the part line belongs to entry 4.
      const int made = random.Between(0, 8);
      MakeEntries(steps, made, false, paced);
      if (paced)
        steps.push_back(WaitForText(e2e::LabelRow(made + 1), kLabelColumn, PromptOf(made + 1)));
      MakePartLine(steps, random);
      if (stage == Stage::BreakPause) steps.push_back(Type("\x03"));  // Ctrl-C
      break;
    }
    // Even when paced, the way to the results ends with the ninth Enter and does not wait for
    // their prompt.
    case Stage::ResultsPause:
    case Stage::ClosingQuestion:
      MakeEntries(steps, 9, false, paced);
      if (stage == Stage::ClosingQuestion) {
        if (paced) steps.push_back(WaitForText(kPauseRow, kLabelColumn, e2e::kPausePrompt));
        steps.push_back(Type(" "));
        if (paced) steps.push_back(WaitForText(kClosingRow, kClosingColumn, e2e::kClosingQuestion));
        if (random.Percent(50)) steps.push_back(Type("y"));
      }
      break;
    case Stage::FatalPause:
      MakeEntries(steps, 9, true, paced);
      break;
    case Stage::IntroductionPause:
      break;
  }
  return steps;
}

bool Follow(e2e::PtyProgram& program, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::Type:
        program.Type(step.bytes);
        break;
      case Step::Kind::Press:
        program.Press(step.key);
        break;
      case Step::Kind::WaitForText:
        // Stopping here keeps later keys from being typed at a screen they were not meant for.
        if (!program.WaitForText(step.row, step.column, step.bytes)) return false;
        break;
    }
  }
  return true;
}

// A status of nullopt means the keys do not end the program. 130 follows the shell convention for
// an interrupt, 128 + SIGINT (2).
WayOut WayOutOf(Stage stage) {
  switch (stage) {
    case Stage::IntroductionPause:
    case Stage::ResultsPause:
      return {" ", std::nullopt};
    case Stage::LineEntry:
      return {"7", std::nullopt};
    case Stage::ClosingQuestion:
      return {"n\r", 0};
    case Stage::FatalPause:
      return {" ", 1};
    case Stage::BreakPause:
      return {" ", 130};
  }
  return {};
}

}  // namespace emecalc::robustness

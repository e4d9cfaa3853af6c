#pragma once

// The places in the dialogue where the program waits for the user, and a way to bring a
// running program to each of them with keys, all at once or prompt by prompt.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_streams.h"
#include "pty_terminal.h"

namespace emecalc::robustness {

enum class Stage {
  IntroductionPause,  // "Press any key to continue..." under the introduction
  LineEntry,          // one of the nine number entries, part of a line typed
  ResultsPause,       // "Press any key to continue..." under the results
  ClosingQuestion,    // "Another Run (Y/N)? "
  FatalPause,         // "Hit any key to return to system" after a fatal report
  BreakPause,         // the same pause after Ctrl-C
};

inline constexpr std::array<Stage, 6> kStages = {Stage::IntroductionPause, Stage::LineEntry,
                                                 Stage::ResultsPause,      Stage::ClosingQuestion,
                                                 Stage::FatalPause,        Stage::BreakPause};

std::string_view StageName(Stage stage);

// One step of the way to a stage.
struct Step {
  enum class Kind { Type, Press, WaitForText };
  Kind kind = Kind::Type;
  std::string bytes;  // Type: the bytes; WaitForText: the text
  VTermKey key = VTERM_KEY_NONE;
  int row = 0;  // WaitForText: where the text appears
  int column = 0;
};

// The keys that bring a program from its start to the stage, once it shows its introduction.
// Paced, the way waits for each prompt before it types the next entry; else everything is
// typed at once, ahead of the program. The line in the entry stage, the number of entries made
// before it and the insert mode and key label line are chosen at random.
std::vector<Step> WayTo(Stage stage, Random& random, bool paced);

// Takes the steps; false when a prompt waited for did not appear.
bool Follow(e2e::PtyProgram& program, const std::vector<Step>& steps);

// Keys that lead on from the stage, and the exit status when the program then ends.
struct WayOut {
  std::string bytes;
  std::optional<int> status;
};
WayOut WayOutOf(Stage stage);

}  // namespace emecalc::robustness

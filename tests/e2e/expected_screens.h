#pragma once

// The program's screens as a user sees them, written out from the program's own texts and
// positions, for the end-to-end tests to compare against.

#include <array>
#include <string>
#include <string_view>

namespace emecalc::e2e {

inline constexpr std::array<std::string_view, 6> kIntroduction = {
    "This program calculates EME station capability based on the method",
    "detailed in the 1991 VORB Handbook.  The program will determine any",
    "of the following parameters as an unknown based on input of the other",
    "parameters.  Simply enter the known values when prompted.  Enter -1 ",
    "for the unknown parameter you wish to calculate.  The program will ",
    "then find its actual value.  Please - only one unknown per run !!",
};

inline constexpr std::array<std::string_view, 9> kLabels = {
    "Transmit Station Power (watts)", "Transmit Feedline Loss (db)", "Transmit Antenna Gain (dbi)",
    "Path Loss (251.5 - 253.5)",      "Receive Antenna Gain (dbi)",  "Receive Feedline Loss (db)",
    "Receiver Noise Figure (db)",     "Receiver Bandwidth (Hz)",     "Signal to Noise Ratio (db)",
};

inline constexpr std::string_view kPausePrompt = "Press any key to continue...";
inline constexpr std::string_view kClosingQuestion = "Another Run (Y/N)? ";
inline constexpr int kLabelColumn = 20;

// The worked example as typed, and its values as the results screen shows them. The
// signal-to-noise ratio, 7.527573, was worked out by hand from the link equation with every
// stored value rounded to single precision.
inline constexpr std::array<std::string_view, 9> kWorkedExampleEntries = {
    "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"};
inline constexpr std::array<std::string_view, 9> kWorkedExampleResults = {
    " 500", " 1", " 22", " 252", " 22", " .5", " .8", " 50", " 7.527573"};

// The worked example as an answer file for redirected input: a key for the introduction, the
// nine values, a key for the results and n for the closing question.
inline const std::string kWorkedExampleAnswers = "\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n";

// About 100 kB of answers: the worked example again and again, each time answering y. Its
// transcript is far larger than a pipe holds.
inline std::string ManyRuns() {
  const std::string run = "500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\ny\n";
  std::string answers = "\n";
  while (answers.size() < std::size_t{100} * 1000) answers += run;
  return answers;
}

// Row of parameter i (1 to 9) on the entry and results screens, and the column where its
// entry begins, after the label and "? ".
constexpr int LabelRow(int i) { return 9 + i; }
inline int EntryColumn(int i) {
  return kLabelColumn + static_cast<int>(kLabels[static_cast<std::size_t>(i - 1)].size()) + 2;
}

inline std::string Indented(std::string_view text, int column) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

// The key label line: ten slots of eight columns, each the slot's number and blanks.
inline std::string KeyLabelLine() {
  std::string line;
  for (int k = 1; k <= 10; ++k) {
    std::string slot = std::to_string(k);
    slot.resize(8, ' ');
    line += slot;
  }
  return line;
}

}  // namespace emecalc::e2e

/*
 * Checks how a screen of cells becomes UTF-8 text. Trailing blanks and the blank rows after the
 * last used one are dropped, and a form feed on its own line closes any screen that has text.
 */
#include "console/screen_transcript.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace emecalc {
namespace {

using testing::Put;

TEST(ScreenTranscript, BlankScreenWritesNothing) {
  // Value-initialised cells hold character 0, which counts as blank.
  Screen screen{};
  EXPECT_EQ(ScreenTranscript(screen), "");
  // Colours alone are not text.
  for (auto& row : screen)
    for (Cell& cell : row) cell.attribute = 0x4B;
  EXPECT_EQ(ScreenTranscript(screen), "");
}

TEST(ScreenTranscript, RowsUpToTheLastNonBlankOneWithoutTrailingBlanks) {
  Screen screen{};
  Put(screen, 2, 5, "Hi  there ");
  Put(screen, 4, 80, "x");
  // Blank rows 1 and 3 still give bare line ends, keeping the text on its original rows.
  EXPECT_EQ(ScreenTranscript(screen), "\n    Hi  there\n\n" + std::string(79, ' ') + "x\n\f\n");
}

TEST(ScreenTranscript, RowTwentyFiveCounts) {
  Screen screen{};
  Put(screen, 25, 1, "1");
  EXPECT_EQ(ScreenTranscript(screen), std::string(24, '\n') + "1\n\f\n");
}

TEST(ScreenTranscript, CharactersAreTheirGlyphsInUtf8) {
  Screen screen{};
  Put(screen, 1, 1, "a");
  screen[0][1].character = 1;    // a smiling face
  screen[0][2].character = 0;    // shows as a blank
  screen[0][3].character = 130;  // e acute
  screen[0][5].character = 0;    // a trailing blank
  // The 0 between two characters becomes a space; those after the last one vanish.
  EXPECT_EQ(ScreenTranscript(screen), "a\xE2\x98\xBA \xC3\xA9\n\f\n");
}

}  // namespace
}  // namespace emecalc

#include "terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace emecalc {
namespace {

// xterm-256color's strings, as its terminfo entry has them.
PaintCapabilities Xterm() {
  PaintCapabilities c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.cuf = "\x1b[%p1%dC";
  c.cub = "\x1b[%p1%dD";
  c.cuu = "\x1b[%p1%dA";
  c.cud = "\x1b[%p1%dB";
  c.cuf1 = "\x1b[C";
  c.cub1 = "\b";
  c.cuu1 = "\x1b[A";
  c.cud1 = "\n";
  c.cr = "\r";
  c.el = "\x1b[K";
  c.ech = "\x1b[%p1%dX";
  c.clear = "\x1b[H\x1b[2J";
  c.sgr0 = "\x1b(B\x1b[m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.ind = "\n";
  c.ri = "\x1bM";
  c.indn = "\x1b[%p1%dS";
  c.rin = "\x1b[%p1%dT";
  c.erases_in_pen = true;
  return c;
}

constexpr std::uint8_t kCyanOnRed = 0x4B;  // light cyan (11) on red (4)

Screen Blank(std::uint8_t attribute) {
  Screen screen;
  for (auto& row : screen) row.fill(Cell{' ', attribute});
  return screen;
}

void Put(Screen& screen, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text)
    screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(column++)] =
        Cell{static_cast<std::uint8_t>(c), attribute};
}

class PainterOnXterm : public testing::Test {
 protected:
  PainterOnXterm()
      : glyphs_(GlyphsForLocale(true, "")), painter_(Xterm(), ColourMode::Sixteen, glyphs_) {
    painter_.SetSize(25, 80);
  }

  // Clears in the screen's colours, draws the screen, and leaves the cursor at a place.
  void Start(const Screen& screen, int row, int column) {
    painter_.Clear(kCyanOnRed, true);
    painter_.Paint(screen, 0, 25);
    painter_.MoveTo(row, column);
    painter_.TakeOutput();
  }

  std::string Draw(const Screen& screen, int row, int column) {
    painter_.Paint(screen, 0, 25);
    painter_.MoveTo(row, column);
    return painter_.TakeOutput();
  }

  CellGlyphs glyphs_;
  ScreenPainter painter_;
};

TEST_F(PainterOnXterm, ClearingInTheScreensColoursSetsThemOnceAndErasesOnce) {
  painter_.Clear(kCyanOnRed, true);
  painter_.Paint(Blank(kCyanOnRed), 0, 25);
  // The pen from unknown: attributes off, bright cyan, red; then the one erase.
  EXPECT_EQ(painter_.TakeOutput(), "\x1b(B\x1b[m\x1b[96m\x1b[41m\x1b[H\x1b[2J");
}

TEST_F(PainterOnXterm, EditsSendTheChangedCellsAndTheCheapestMotion) {
  // The row's text from column 10 (from 0) before and after, with the cursor's column.
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    const char* sent;
    int cursor_before;
    int cursor_after;
  };
  const Case cases[] = {
      {"a character at the end of the line", "50", "500", "0", 12, 13},
      {"an insert in mid-line", "500", "5700", "700\b\b", 11, 12},
      {"a Backspace in mid-line", "5700", "500", "\b00 \b\b\b", 12, 11},
      {"nothing changed", "500", "500", "", 13, 13},
      {"a change further on, past unchanged cells", "500", "509", "\b9", 13, 13},
      {"a change at the row's start, from its end", "500", "600", "\b\b\b6", 13, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen = Blank(kCyanOnRed);
    Put(screen, 9, 10, c.before, kCyanOnRed);
    Start(screen, 9, c.cursor_before);
    screen = Blank(kCyanOnRed);
    Put(screen, 9, 10, c.after, kCyanOnRed);
    EXPECT_EQ(Draw(screen, 9, c.cursor_after), c.sent);
  }
}

TEST_F(PainterOnXterm, BlinkingBlanksAreDrawnInTheirOwnAttribute) {
  Screen screen = Blank(kCyanOnRed);
  Start(screen, 0, 0);
  Put(screen, 0, 0, "a b", 0xCE);  // blinking yellow on red
  EXPECT_EQ(Draw(screen, 0, 3), "\x1b[93m\x1b[5ma b");
}

TEST_F(PainterOnXterm, LongRunsOfBlanksAreErased) {
  Screen screen = Blank(kCyanOnRed);
  Put(screen, 5, 0, std::string(80, 'x'), kCyanOnRed);
  Start(screen, 0, 0);
  // The row becomes blank: one erase to its end instead of 80 blanks.
  EXPECT_EQ(Draw(Blank(kCyanOnRed), 0, 0), "\x1b[5B\x1b[K\x1b[H");
}

TEST_F(PainterOnXterm, TheLastColumnLeavesTheCursorsPlaceUnknown) {
  Screen screen = Blank(kCyanOnRed);
  Start(screen, 0, 79);
  Put(screen, 0, 79, "x", kCyanOnRed);
  // After the last column the terminal waits to wrap: the next motion is absolute.
  EXPECT_EQ(Draw(screen, 0, 0), "x\x1b[H");
}

TEST_F(PainterOnXterm, AWindowThatMovesScrollsAndDrawsOnlyTheRowsThatComeIn) {
  // A terminal of 20 rows showing rows 1 to 20 of a screen whose rows are all different.
  painter_.SetSize(20, 80);
  Screen screen = Blank(kCyanOnRed);
  for (int row = 0; row < 25; ++row)
    Put(screen, row, 0, "r" + std::to_string(100 + row + 1).substr(1), kCyanOnRed);
  painter_.Clear(kCyanOnRed, true);
  painter_.Paint(screen, 0, 20);
  painter_.MoveTo(0, 0);
  painter_.TakeOutput();
  // Three rows down the screen: three line feeds at the bottom (shorter than the scroll
  // sequence), then rows 21 to 23 in the three rows that came in.
  painter_.Scroll(3);
  painter_.Paint(screen, 3, 20);
  EXPECT_EQ(painter_.TakeOutput(), "\x1b[19B\n\n\n\x1b[2Ar21\x1b[K\n\rr22\x1b[K\n\rr23\x1b[K");
  // And back up: one scroll sequence at the top (shorter than three reverse index).
  painter_.Scroll(-3);
  painter_.Paint(screen, 0, 20);
  EXPECT_EQ(painter_.TakeOutput(), "\x1b[H\x1b[3Tr01\x1b[K\n\rr02\x1b[K\n\rr03\x1b[K");
}

}  // namespace
}  // namespace emecalc

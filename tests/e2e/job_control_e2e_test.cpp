// The program as a shell's job on a pseudo-terminal: stopped and continued, and left by a
// terminal that goes away before or without its SIGHUP.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sstream>

#include "expected_screens.h"
#include "pty_terminal.h"

namespace emecalc::e2e {
namespace {

using std::chrono::milliseconds;

// Where the program waits when something happens to it.
enum class Place { Introduction, Entry, ClosingQuestion, FatalReport };

std::string PlaceName(Place place) {
  switch (place) {
    case Place::Introduction:
      return "at the introduction's pause";
    case Place::Entry:
      return "in an entry";
    case Place::ClosingQuestion:
      return "at the closing question";
    case Place::FatalReport:
      return "at the pause after a report";
  }
  return "";
}

// Types the entries and waits for the next prompt after each.
void EnterAll(PtyProgram& program, const std::array<std::string_view, 9>& entries) {
  for (int i = 1; i <= 9; ++i) {
    const std::string_view text = entries[static_cast<std::size_t>(i - 1)];
    program.Type(text);
    ASSERT_TRUE(program.WaitForText(LabelRow(i), EntryColumn(i), text)) << "parameter " << i;
    program.Type("\r");
    if (i < 9) {
      ASSERT_TRUE(program.WaitForText(LabelRow(i + 1), kLabelColumn,
                                      std::string(kLabels[static_cast<std::size_t>(i)]) + "? "));
    }
  }
}

// Brings the program to the place and waits until it waits for a key there. In the entry,
// text is typed, insert mode is on (the block cursor) and the key label line is shown.
void BringTo(PtyProgram& program, Place place) {
  ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
  if (place != Place::Introduction) {
    program.Type(" ");
    ASSERT_TRUE(program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
  }
  switch (place) {
    case Place::Introduction:
      break;
    case Place::Entry:
      program.Type("12");
      program.Press(VTERM_KEY_LEFT);
      program.Press(VTERM_KEY_INS);
      program.Type("\x14");  // Ctrl-T
      ASSERT_TRUE(program.WaitForText(25, 1, KeyLabelLine()));
      ASSERT_TRUE(
          program.WaitFor([&] { return program.Cursor().shape == VTERM_PROP_CURSORSHAPE_BLOCK; }));
      break;
    case Place::ClosingQuestion:
      EnterAll(program, kWorkedExampleEntries);
      ASSERT_TRUE(program.WaitForText(22, kLabelColumn, kPausePrompt));
      program.Type(" ");
      ASSERT_TRUE(program.WaitForText(12, 27, kClosingQuestion));
      break;
    case Place::FatalReport:
      // No power at all, with the signal-to-noise ratio unknown: its logarithm fails.
      EnterAll(program, {"0", "1", "22", "252", "22", ".5", ".8", "50", "-1"});
      ASSERT_TRUE(program.WaitForText(22, 1, "Hit any key to return to system"));
      break;
  }
  ASSERT_TRUE(program.WaitUntilWaitingForKey());
}

// Every cell of the emulator's screen (its character, colours and attributes) and the cursor
// (its shape while it is shown), one line of text a row.
std::string ScreenImage(const PtyProgram& program) {
  std::ostringstream image;
  for (int row = 1; row <= program.rows(); ++row) {
    image << row << ": " << program.Text(row) << "\n   ";
    for (int column = 1; column <= program.columns(); ++column) {
      const ScreenCell cell = program.CellAt(row, column);
      image << ' ' << cell.foreground << '/' << cell.background << (cell.bold ? "b" : "")
            << (cell.blink ? "k" : "") << (cell.reverse ? "r" : "");
    }
    image << '\n';
  }
  const CursorState cursor = program.Cursor();
  image << "cursor " << cursor.row << ',' << cursor.column;
  if (cursor.visible) {
    image << " shown, shape " << cursor.shape << '\n';
  } else {
    image << " hidden\n";
  }
  return image.str();
}

// The first line where two images differ.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream in_a(a);
  std::istringstream in_b(b);
  std::string line_a;
  std::string line_b;
  while (std::getline(in_a, line_a) && std::getline(in_b, line_b)) {
    if (line_a != line_b) return "before: " + line_a + "\nafter:  " + line_b;
  }
  return "";
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// SIGTSTP (kill -TSTP, then fg) and SIGSTOP (then SIGCONT) at every place: stopped, the
// terminal is the shell's; continued, every cell, the cursor, its shape and the modes are as
// they were before the stop, although the shell wrote on the terminal and set its own modes
// meanwhile; and the program goes on.
TEST(JobControl, ContinuedTheProgramDrawsEverythingAgainInItsOwnModes) {
  for (Place place :
       {Place::Introduction, Place::Entry, Place::ClosingQuestion, Place::FatalReport}) {
    for (int stop : {SIGTSTP, SIGSTOP}) {
      SCOPED_TRACE(PlaceName(place) + (stop == SIGTSTP ? ", SIGTSTP" : ", SIGSTOP"));
      PtyOptions options;
      options.as_job = true;
      PtyProgram program(options);
      BringTo(program, place);
      const std::string before = ScreenImage(program);
      const termios running = program.modes_now();
      EXPECT_FALSE(SameModes(running, program.modes_at_start()));

      program.Signal(stop);
      ASSERT_TRUE(program.WaitFor([&] { return program.stopped(); }));
      if (stop == SIGTSTP) {
        // Handed back as at an end: the shell's modes, its cursor, its cursor keys.
        EXPECT_TRUE(SameModes(program.modes_now(), program.modes_at_start()));
        EXPECT_TRUE(program.Cursor().visible);
        EXPECT_EQ(program.Cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
        EXPECT_FALSE(program.cursor_keys_in_application_mode());
        EXPECT_TRUE(program.pen_is_default());
      }
      // The shell takes the terminal: its modes, its message, its prompt.
      program.SetModes(program.modes_at_start());
      program.WriteOnTerminal("\r\n[1]+  Stopped                 emecalc\r\n$ fg\r\n");

      program.Signal(SIGCONT);
      EXPECT_TRUE(program.WaitFor([&] { return ScreenImage(program) == before; }))
          << FirstDifference(before, ScreenImage(program));
      ASSERT_TRUE(program.WaitUntilWaitingForKey());
      EXPECT_TRUE(SameModes(program.modes_now(), running));
      EXPECT_TRUE(program.cursor_keys_in_application_mode());

      // And it goes on.
      if (place == Place::Entry) {
        program.Type("3");
        EXPECT_TRUE(program.WaitForText(LabelRow(1), EntryColumn(1), "132"));
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(), 143);
      } else {
        program.Type(place == Place::ClosingQuestion ? "n\r" : " ");
        const int status = place == Place::FatalReport ? 1 : 0;
        if (place == Place::Introduction) {
          EXPECT_TRUE(
              program.WaitForText(LabelRow(1), kLabelColumn, std::string(kLabels[0]) + "? "));
          program.Signal(SIGTERM);
          EXPECT_EQ(program.WaitForExit(), 143);
        } else {
          EXPECT_EQ(program.WaitForExit(), status);
        }
      }
      EXPECT_TRUE(SameModes(program.modes_now(), program.modes_at_start()));
    }
  }
}

// A terminal that goes away under a program that is not its session leader: the kernel wakes
// the program's read with the terminal's end before any SIGHUP arrives, or sends none at all.
// Wherever the program waits, it ends as on a hang-up.
TEST(TerminalHangUp, EndsWithTheHangUpStatusWhetherSighupComesOrNot) {
  for (Place place :
       {Place::Introduction, Place::Entry, Place::ClosingQuestion, Place::FatalReport}) {
    for (std::optional<milliseconds> sighup :
         {std::optional<milliseconds>{}, std::optional{milliseconds(5)},
          std::optional{milliseconds(30)}}) {
      SCOPED_TRACE(PlaceName(place) + ", SIGHUP " +
                   (sighup ? std::to_string(sighup->count()) + " ms later" : "never"));
      PtyOptions options;
      options.as_job = true;
      options.hangup_after = sighup;
      PtyProgram program(options);
      BringTo(program, place);
      program.CloseTerminal();
      EXPECT_EQ(program.WaitForExit(), 129);
    }
  }
}

}  // namespace
}  // namespace emecalc::e2e

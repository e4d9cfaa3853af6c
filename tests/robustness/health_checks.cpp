/*
 * Measures and judges a program that runs on the harness's emulated terminal. The checks on
 * waiting, ending and the terminal's modes return a gtest result whose message tells what was
 * seen, so a caller adds only its own context. Idleness is judged from two readings of the
 * process's time in /proc, with a wait through the harness between them. Screens are compared in
 * two steps: an image copies the cells and cursor at one moment, and two images are later compared
 * as plain data, without the program.
 */
#include "health_checks.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace emecalc::robustness {
namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const e2e::ScreenCell& cell) {
  std::ostringstream text;
  text << '"' << cell.text << "\" fg " << cell.foreground << " bg " << cell.background
       << (cell.bold ? " bold" : "") << (cell.blink ? " blink" : "")
       << (cell.reverse ? " reverse" : "");
  return text.str();
}

// Covers the six fields that Quoted prints, so the message about two unequal cells shows what sets
// them apart.
bool SameCell(const e2e::ScreenCell& a, const e2e::ScreenCell& b) {
  return a.text == b.text && a.foreground == b.foreground && a.background == b.background &&
         a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse;
}

// The rows of the emulator's screen that hold something, for a message.
std::string ScreenText(const e2e::PtyProgram& program) {
  std::string text;
  for (int row = 1; row <= program.rows(); ++row) {
    const std::string shown = program.RowText(row);
    if (!shown.empty()) text += "\n  " + std::to_string(row) + ": " + shown;
  }
  return text;
}

// Lets the harness read the program's output for a while.
void Watch(e2e::PtyProgram& program, std::chrono::milliseconds duration) {
  // The condition never holds, so it cannot cut the wait short.
  program.WaitFor([] { return false; }, duration);
}

}  // namespace

long CpuMilliseconds(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks; the fields are counted after it. utime
  // and stime are fields 14 and 15, the 12th and 13th after the name.
  const std::size_t name_end = stat.rfind(')');
  // The search ran from the end because the name may itself hold a closing parenthesis. Once the
  // process is gone the file cannot be opened, the text stays empty and the result is -1.
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int n = 1; n <= 13 && fields >> field; ++n) {
    if (n == 12) utime = std::stol(field);
    if (n == 13) stime = std::stol(field);
  }
  // The kernel counts in clock ticks: at 100 ticks a second, 5 + 2 ticks give 7 * 1000 / 100 = 70
  // ms. Multiplying before dividing keeps the fraction of a second.
  return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

::testing::AssertionResult StaysIdle(e2e::PtyProgram& program, std::chrono::milliseconds duration) {
  // Callers pass the unscaled time; the limit and the message below use the scaled one.
  duration = Scaled(duration);
  if (!program.running()) return ::testing::AssertionFailure() << "the program has ended";
  const long before = CpuMilliseconds(program.pid());
  Watch(program, duration);
  // An ended program uses no more time and would otherwise pass as idle.
  if (!program.running()) return ::testing::AssertionFailure() << "the program ended while waiting";
  const long used = CpuMilliseconds(program.pid()) - before;
  // For 300 ms the limit is 75: 70 ms used gives 280 and passes, 80 ms gives 320 and fails.
  if (used * 4 > duration.count())
    return ::testing::AssertionFailure()
           << "the program used " << used << " ms of processor time in " << duration.count()
           << " ms while it waited for a key";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SettlesWaitingForAKey(e2e::PtyProgram& program) {
  if (!program.WaitUntilWaitingForKey()) {
    if (!program.running()) return ::testing::AssertionFailure() << "the program has ended";
    return ::testing::AssertionFailure()
           << "the program does not settle in its key wait; processor time so far "
           << CpuMilliseconds(program.pid()) << " ms; the screen:" << ScreenText(program);
  }
  // Being blocked at one moment does not show that the program stays so, hence the short watch
  // afterwards.
  return StaysIdle(program, std::chrono::milliseconds(100));
}

::testing::AssertionResult EndsPromptly(e2e::PtyProgram& program,
                                        std::initializer_list<int> statuses) {
  const auto start = Clock::now();
  // A program that has already ended is still checked for its status, but has no processor time
  // worth reading.
  const long cpu_before = program.running() ? CpuMilliseconds(program.pid()) : 0;
  const std::optional<int> status = program.WaitForExit(kPromptEnd);
  if (!status) {
    const long used = CpuMilliseconds(program.pid()) - cpu_before;
    // The time really waited is measured, as the verdict below compares processor time with it: of
    // 1000 ms, 600 used count as spinning and 400 as blocked.
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return ::testing::AssertionFailure()
           << "the program did not end within " << kPromptEnd.count() << " ms; it used " << used
           << " ms of processor time in " << waited << " ms ("
           << (used * 2 > waited ? "spinning" : "blocked")
           << "); the screen:" << ScreenText(program);
  }
  if (std::find(statuses.begin(), statuses.end(), *status) == statuses.end()) {
    auto failure = ::testing::AssertionFailure()
                   << "exit status " << *status << ", expected one of";
    for (int expected : statuses) failure << " " << expected;
    return failure;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HandedBack(e2e::PtyProgram& program) {
  const termios& before = program.modes_at_start();
  const termios after = program.modes_now();
  // Starts as a failure and gathers every difference, so that one message names them all. The flag
  // is needed because the result itself is false from the start.
  auto failure = ::testing::AssertionFailure();
  bool failed = false;
  auto compare = [&](const char* what, unsigned long was, unsigned long is) {
    if (was == is) return;
    failure << what << " was 0" << std::oct << was << ", is 0" << is << std::dec << "; ";
    failed = true;
  };
  compare("c_iflag", before.c_iflag, after.c_iflag);
  compare("c_oflag", before.c_oflag, after.c_oflag);
  compare("c_cflag", before.c_cflag, after.c_cflag);
  compare("c_lflag", before.c_lflag, after.c_lflag);
  // POSIX leaves open where termios keeps the speeds, so they are read through its own functions.
  compare("input speed", cfgetispeed(&before), cfgetispeed(&after));
  compare("output speed", cfgetospeed(&before), cfgetospeed(&after));
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] != after.c_cc[i]) {
      // cc_t is a character type; as an int it prints as a number instead of a raw control
      // character.
      failure << "c_cc[" << i << "] was " << int{before.c_cc[i]} << ", is " << int{after.c_cc[i]}
              << "; ";
      failed = true;
    }
  }
  if (!program.Cursor().visible) {
    failure << "the cursor is hidden; ";
    failed = true;
  }
  if (program.cursor_keys_in_application_mode()) {
    failure << "the cursor keys are left in application mode; ";
    failed = true;
  }
  return failed ? failure : ::testing::AssertionSuccess();
}

// Stores the cells row by row from the top left, the order that Differences relies on to find a
// cell by its index.
ScreenImage TakeScreenImage(const e2e::PtyProgram& program) {
  ScreenImage image;
  image.rows = program.rows();
  image.columns = program.columns();
  for (int row = 1; row <= image.rows; ++row)
    for (int column = 1; column <= image.columns; ++column)
      image.cells.push_back(program.CellAt(row, column));
  image.cursor = program.Cursor();
  return image;
}

std::string Differences(const ScreenImage& expected, const ScreenImage& actual) {
  std::ostringstream text;
  // Images of different size are not compared further: the index below is computed from the
  // expected width and would miss or overrun the actual cells.
  if (expected.rows != actual.rows || expected.columns != actual.columns) {
    text << "size " << actual.rows << "x" << actual.columns << ", expected " << expected.rows << "x"
         << expected.columns;
    return text.str();
  }
  int shown = 0;
  for (int row = 1; row <= expected.rows; ++row) {
    for (int column = 1; column <= expected.columns; ++column) {
      // Rows and columns count from 1, the vector from 0: at 80 columns, row 2 column 5 is 80 + 5
      // - 1 = 84.
      const auto at = static_cast<std::size_t>((row - 1) * expected.columns + column - 1);
      if (SameCell(expected.cells[at], actual.cells[at])) continue;
      // Counting goes on after the eighth difference, so with 20 of them eight are listed and the
      // last line gives the total, 20.
      if (++shown <= 8)
        text << "row " << row << " column " << column << ": " << Quoted(actual.cells[at])
             << ", expected " << Quoted(expected.cells[at]) << "\n";
    }
  }
  if (shown > 8) text << "... " << shown << " cells differ\n";
  const e2e::CursorState& want = expected.cursor;
  const e2e::CursorState& got = actual.cursor;
  // Past this test both cursors are shown or both hidden, so asking one of them is enough below;
  // for hidden cursors place and shape do not matter.
  if (want.visible != got.visible) {
    text << "cursor " << (got.visible ? "shown" : "hidden") << ", expected otherwise\n";
  } else if (want.visible &&
             (want.row != got.row || want.column != got.column || want.shape != got.shape)) {
    text << "cursor at row " << got.row << " column " << got.column << " shape " << got.shape
         << ", expected row " << want.row << " column " << want.column << " shape " << want.shape
         << "\n";
  }
  return text.str();
}

}  // namespace emecalc::robustness

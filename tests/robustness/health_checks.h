#pragma once

// What every robustness check asks of the program after whatever was done to it: that it
// waits without using the processor, ends promptly once told to or once its terminal has
// gone, ends with one of the statuses it knows, leaves the terminal's modes as it found them,
// and draws the same screen again when asked to redraw it.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace emecalc::robustness {

// The sanitizers make the program a few times slower, and a loaded 2-core machine slower still:
// in a sanitized build (EMECALC_TIMING_SCALE, 3, set by the build) the time limits below are that
// many times longer, and the idle checks watch that many times longer, so that a burst of work
// before the program settles weighs less while a program that spins still uses all of the time.
inline constexpr int kTimingScale = EMECALC_TIMING_SCALE;

constexpr std::chrono::milliseconds Scaled(std::chrono::milliseconds duration) {
  return duration * kTimingScale;
}

// How soon the program must be gone after its input ended, it was told to end, or its
// terminal went away. It only bounds a hang: a healthy end takes a few milliseconds.
inline constexpr std::chrono::milliseconds kPromptEnd = Scaled(std::chrono::milliseconds(1000));

// The processor time (user and system) the process has used so far, in milliseconds.
long CpuMilliseconds(int pid);

// Watches the program for the duration (Scaled) while nobody types; it must use at most a
// quarter of that time on the processor (a program that polls in a loop uses all of it).
::testing::AssertionResult StaysIdle(
    e2e::PtyProgram& program, std::chrono::milliseconds duration = std::chrono::milliseconds(300));

// Waits until the program is blocked in its key wait with its output read: no more than the
// harness's patience, and then it must also stay idle.
::testing::AssertionResult SettlesWaitingForAKey(e2e::PtyProgram& program);

// The program ends within kPromptEnd with one of the statuses. When it does not, the message
// says whether it was spinning or blocked.
::testing::AssertionResult EndsPromptly(e2e::PtyProgram& program,
                                        std::initializer_list<int> statuses);

// The terminal after the program: its modes exactly as at the start, the cursor shown, the
// cursor keys in the normal mode a shell expects.
::testing::AssertionResult HandedBack(e2e::PtyProgram& program);

// The emulator's whole screen and its cursor.
struct ScreenImage {
  int rows = 0;
  int columns = 0;
  std::vector<e2e::ScreenCell> cells;
  e2e::CursorState cursor;
};
ScreenImage TakeScreenImage(const e2e::PtyProgram& program);

// Empty when the screens agree in size, every cell (character, colours, attributes) and the
// cursor (its place only while it is shown); else the first differences.
std::string Differences(const ScreenImage& expected, const ScreenImage& actual);

}  // namespace emecalc::robustness

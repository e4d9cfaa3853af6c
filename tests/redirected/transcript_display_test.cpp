/*
 * Runs a transcript display against a pipe, with counters as its bell and end callbacks, then
 * compares the bytes read back with the expected screens.
 */
#include "redirected/transcript_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/screen_text.h"

namespace emecalc {
namespace {

using testing::Put;

TEST(TranscriptDisplay, WritesBeforeEachClearAndOnceAtTheEnd) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int ends = 0;
  int bells = 0;
  {
    TranscriptDisplay display(
        fds[1], [&] { ++bells; }, [&] { ++ends; });
    EXPECT_FALSE(display.ShowsScreen());
    ConsoleState state;
    display.BeforeClear(state);  // blank: nothing
    Put(state.screen, 1, 1, "one");
    display.Present(state);  // nothing: only clears and the end are written
    display.Bell();
    display.BeforeClear(state);
    Put(state.screen, 1, 1, "two");
    display.End(state);
    // The repeated call must add neither text nor a second count: the transcript holds "two" once
    // and ends stays 1.
    display.End(state);
  }
  // Without this close the read loop below would block instead of seeing the end of the pipe.
  close(fds[1]);
  std::string written;
  char buffer[256];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
    written.append(buffer, static_cast<std::size_t>(got));
  close(fds[0]);
  EXPECT_EQ(written, "one\n\f\ntwo\n\f\n");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(bells, 1);  // to the terminal, never into the transcript
}

}  // namespace
}  // namespace emecalc

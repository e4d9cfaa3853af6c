// The C interface with no memory left: a C++ exception may never leave it. The test's own
// operator new fails while a test asks it to, and the library's allocations (the cause's text,
// the windows' search) meet it: the solve still gives its failure, its place and message, with
// an empty cause; the windows' search gives EMECALC_OUT_OF_MEMORY; the time's text is empty.

#include <emecalc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool allocations_fail = false;

// Makes every allocation fail while it lives.
struct NoMemory {
  NoMemory() { allocations_fail = true; }
  ~NoMemory() { allocations_fail = false; }
  NoMemory(const NoMemory&) = delete;
  NoMemory& operator=(const NoMemory&) = delete;
};

}  // namespace

void* operator new(std::size_t size) {
  if (allocations_fail) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace {

TEST(OutOfMemory, ASolveStillGivesItsFailureWithoutTheCause) {
  const float zero_watts[EMECALC_QUANTITIES] = {0, 1, 22, 252, 22, .5f, .8f, 50, -1};
  const float worked_example[EMECALC_QUANTITIES] = {500, 1, 22, 252, 22, .5f, .8f, 50, -1};
  emecalc_solution failed{};
  emecalc_solution solved{};
  {
    const NoMemory no_memory;
    EXPECT_EQ(emecalc_solve(zero_watts, &failed), EMECALC_ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(emecalc_solve(worked_example, &solved), EMECALC_SOLVED);
  }
  EXPECT_STREQ(failed.location, "7F76:0164");
  EXPECT_STREQ(failed.message, "Illegal function call");
  EXPECT_STREQ(failed.cause, "");
  EXPECT_EQ(solved.value[8], 0x1.e1c3cp+2f);  // a solve itself allocates nothing
}

TEST(OutOfMemory, TheWindowsSearchSaysSo) {
  const emecalc_station station = {50.3958, 12.9583, 0};
  const emecalc_time from = {1798934400, 0};  // 2027-01-03T00:00Z
  const emecalc_time to = {1799193600, 0};    // 2027-01-06T00:00Z
  emecalc_window windows[4];
  std::size_t count = 99;
  {
    const NoMemory no_memory;
    EXPECT_EQ(emecalc_moon_windows(&station, nullptr, from, to, 0, windows, 4, &count),
              EMECALC_OUT_OF_MEMORY);
  }
  EXPECT_EQ(count, 99U);
  EXPECT_EQ(emecalc_moon_windows(&station, nullptr, from, to, 0, windows, 4, &count),
            EMECALC_SOLVED);
  EXPECT_GT(count, 0U);
}

TEST(OutOfMemory, ATimesTextIsEmpty) {
  const emecalc_time at = {745894446, 123456789};  // 1993-08-21T00:54:06.123456789Z
  char text[EMECALC_TIME_TEXT_SIZE] = "unchanged";
  {
    const NoMemory no_memory;
    EXPECT_EQ(emecalc_format_time(at, text, sizeof text), 0U);
  }
  EXPECT_STREQ(text, "");
  EXPECT_EQ(emecalc_format_time(at, text, sizeof text), 30U);
}

}  // namespace

// FormatNumber against the independent reference for every one of the 2^32 bit patterns of a
// single-precision value, on every core. Prints its progress and the first differences;
// exits with 1 when there is any difference.
//
//   number_format_exhaustive_test [--threads N] [--first PATTERN] [--count N]

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "number_comparison.h"

namespace {

using emecalc::checks::FormatDifference;
using emecalc::checks::HexBits;
using emecalc::checks::ReferenceFormatNumber;

// Needs 64 bits, as 2^32 itself does not fit in 32.
constexpr std::uint64_t kAllPatterns = std::uint64_t{1} << 32;
// The unit of work a thread claims at once. A full sweep has 4096 chunks, which keeps the shared
// counters quiet and still spreads the load evenly.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
// Applies to differences and to ties separately.
constexpr int kShown = 20;

struct Options {
  // The library may report 0 when it cannot tell; ReadOptions turns that into 1.
  unsigned threads = std::thread::hardware_concurrency();
  std::uint64_t first = 0;
  std::uint64_t count = kAllPatterns;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  // Reads name and value pairs. A last name without a value is ignored, and an unknown name is
  // skipped with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    // Base 0 accepts 0x patterns as well as decimal; text that is not a number gives 0.
    std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 0);
    if (std::strcmp(argv[i], "--threads") == 0) options.threads = static_cast<unsigned>(value);
    if (std::strcmp(argv[i], "--first") == 0) options.first = value;
    if (std::strcmp(argv[i], "--count") == 0) options.count = value;
  }
  if (options.threads == 0) options.threads = 1;
  // With first at 4294967000 the count is cut to 296, so the 32-bit patterns do not wrap round to
  // 0.
  if (options.first + options.count > kAllPatterns) options.count = kAllPatterns - options.first;
  return options;
}

// Shared by all workers. next is an offset from options.first, not a pattern; checked ends the
// wait in main, differences sets the exit status, and the mutex guards only the workers' printing.
struct Sweep {
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> differences{0};
  std::atomic<std::uint64_t> tie_decided{0};
  std::mutex report;
};

void CheckPatterns(Sweep& sweep, const Options& options) {
  for (;;) {
    // Hands each chunk to exactly one worker without a lock. next runs past count as each worker
    // finds the end, which 64 bits have room for.
    std::uint64_t begin = sweep.next.fetch_add(kChunk);
    if (begin >= options.count) return;
    std::uint64_t end = std::min(begin + kChunk, options.count);
    for (std::uint64_t i = begin; i < end; ++i) {
      std::uint32_t bits = static_cast<std::uint32_t>(options.first + i);
      // Computed here and passed on, because the tie flag is needed as well as the text.
      emecalc::checks::ReferenceText expected = ReferenceFormatNumber(bits);
      std::string difference = FormatDifference(bits, expected.text);
      // fetch_add returns the count before this one, so every difference is counted but only the
      // first 20 are printed.
      if (!difference.empty() && sweep.differences.fetch_add(1) < kShown) {
        std::lock_guard<std::mutex> lock(sweep.report);
        std::printf("DIFFERENCE %s\n", difference.c_str());
        std::fflush(stdout);
      }
      // Where the 16-digit rounding meets an exact tie whose direction would change the text,
      // the reference has taken ties to even; such patterns are counted and shown.
      if (expected.tie_decides_text && sweep.tie_decided.fetch_add(1) < kShown) {
        std::lock_guard<std::mutex> lock(sweep.report);
        std::printf("tie at the 16th digit decides the text: %s\n", HexBits(bits).c_str());
      }
    }
    // Added once per chunk. The chunks sum to exactly count, which is what main waits for.
    sweep.checked.fetch_add(end - begin);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ReadOptions(argc, argv);
  std::printf("FormatNumber against the reference: %llu patterns from %s on %u threads\n",
              static_cast<unsigned long long>(options.count),
              HexBits(static_cast<std::uint32_t>(options.first)).c_str(), options.threads);
  std::fflush(stdout);

  Sweep sweep;
  auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < options.threads; ++t) {
    // Captures sweep and options by reference, so both must outlive the joins below.
    workers.emplace_back([&] { CheckPatterns(sweep, options); });
  }
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  double last_report = 0;
  // Polls once a second but reports only every 15 seconds, so a short run prints no progress line.
  while (sweep.checked.load() < options.count) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (seconds() - last_report < 15) continue;
    last_report = seconds();
    double done = static_cast<double>(sweep.checked.load());
    double rate = done / seconds();
    std::printf("%5.1f%%  %llu checked  %.2e per second  %llu differences  about %.0f s left\n",
                100 * done / static_cast<double>(options.count),
                static_cast<unsigned long long>(sweep.checked.load()), rate,
                static_cast<unsigned long long>(sweep.differences.load()),
                (static_cast<double>(options.count) - done) / rate);
    std::fflush(stdout);
  }
  // Needed even though all patterns are checked: a worker may still be on its way out, and
  // destroying a joinable thread ends the program.
  for (std::thread& worker : workers) worker.join();

  std::printf(
      "values checked: %llu\ndifferences: %llu\nties at the 16th digit deciding the text: "
      "%llu\ntime: %.1f s on %u threads\n",
      static_cast<unsigned long long>(sweep.checked.load()),
      static_cast<unsigned long long>(sweep.differences.load()),
      static_cast<unsigned long long>(sweep.tie_decided.load()), seconds(), options.threads);
  // Ties are reported but do not affect the exit status.
  return sweep.differences.load() == 0 ? 0 : 1;
}

// ParseNumber against the independent exact reference on every field of up to four
// characters over one alphabet and of five over a smaller one, then on millions of generated
// fields from fixed seeds, on every core. Prints its progress and the first differences;
// exits with 1 when there is any difference.
//
//   number_parse_differential_test [--threads N] [--fields N]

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
#include "parse_field_sets.h"

namespace {

using namespace emecalc::checks;

// Worker threads share one numbered sequence of fields and claim it in chunks from an atomic
// counter until it passes the total. FieldSets turns a number into a field without changing any
// state, so the workers read it without a lock. Counts of checked fields and differences gather in
// Run, from which the main thread prints progress while it waits. The exit code comes from the
// difference count after all workers are joined.
constexpr std::uint64_t kChunk = 10'000;
constexpr int kShown = 20;

struct Options {
  unsigned threads = std::thread::hardware_concurrency();
  std::uint64_t generated = 100'000'000;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  // Arguments are read as name and value pairs: a last name without a value is ignored, and so is
  // an unknown name with its value. Base 0 lets strtoull accept hexadecimal with 0x; text that is
  // no number gives 0.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 0);
    if (std::strcmp(argv[i], "--threads") == 0) options.threads = static_cast<unsigned>(value);
    if (std::strcmp(argv[i], "--fields") == 0) options.generated = value;
  }
  // Zero can come from the command line or from hardware_concurrency, which may return 0 when the
  // count is unknown. Without a worker no field would be checked and the run would report success.
  if (options.threads == 0) options.threads = 1;
  return options;
}

// Field number i of the whole run: the short fields first, then the generated ones.
struct FieldSets {
  std::uint64_t short_count = CountShortFields(kShortFieldAlphabet, 4);
  std::uint64_t longer_count = CountShortFields(kLongerFieldAlphabet, 5);
  std::uint64_t generated_count = 0;

  std::uint64_t Total() const { return short_count + longer_count + generated_count; }

  // Each set is indexed from its own zero, so the sizes of the sets before it are subtracted
  // first. A given number means the same field on any number of threads.
  GeneratedField Field(std::uint64_t i) const {
    if (i < short_count) return {ShortField(kShortFieldAlphabet, i), 0};
    i -= short_count;
    if (i < longer_count) return {ShortField(kLongerFieldAlphabet, i), 0};
    return GenerateField(kFieldSeed + (i - longer_count));
  }
};

struct Run {
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> differences{0};
  std::mutex report;
};

void CheckFields(Run& run, const FieldSets& sets) {
  for (;;) {
    // fetch_add hands each chunk to one worker. The counter runs past the total, since each worker
    // claims one more chunk before it stops; the last real chunk is cut to the total.
    std::uint64_t begin = run.next.fetch_add(kChunk);
    if (begin >= sets.Total()) return;
    std::uint64_t end = std::min(begin + kChunk, sets.Total());
    std::uint64_t checked = 0;
    for (std::uint64_t i = begin; i < end; ++i) {
      GeneratedField field = sets.Field(i);
      if (!CanStartField(std::string_view(field.line).substr(field.start))) continue;
      ++checked;
      std::string difference = ParseDifference(field.line, field.start);
      // fetch_add returns the count before the increment, so 20 differences are printed across all
      // threads while later ones are still counted. The emptiness test must come first, or
      // agreeing fields would count too.
      if (!difference.empty() && run.differences.fetch_add(1) < kShown) {
        std::lock_guard<std::mutex> lock(run.report);
        std::printf("DIFFERENCE field %llu: %s\n", static_cast<unsigned long long>(i),
                    difference.c_str());
        std::fflush(stdout);
      }
    }
    // Added once per chunk, which spares the threads a shared write for each field; the progress
    // line therefore lags behind by the chunks in work.
    run.checked.fetch_add(checked);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ReadOptions(argc, argv);
  FieldSets sets;
  sets.generated_count = options.generated;
  std::printf(
      "ParseNumber against the reference: %llu short, %llu longer and %llu generated "
      "fields on %u threads\n",
      static_cast<unsigned long long>(sets.short_count),
      static_cast<unsigned long long>(sets.longer_count),
      static_cast<unsigned long long>(sets.generated_count), options.threads);
  std::fflush(stdout);

  Run run;
  auto started = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  std::vector<std::thread> workers;
  std::atomic<unsigned> finished{0};
  for (unsigned t = 0; t < options.threads; ++t) {
    workers.emplace_back([&] {
      CheckFields(run, sets);
      ++finished;
    });
  }
  double last_report = 0;
  while (finished.load() < options.threads) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (seconds() - last_report < 15) continue;
    last_report = seconds();
    // This is the share of fields claimed, not finished. The minimum keeps it at 100% once the
    // workers have moved the counter past the total.
    double reached = static_cast<double>(std::min(run.next.load(), sets.Total()));
    std::printf("%5.1f%%  %llu checked  %llu differences\n",
                100 * reached / static_cast<double>(sets.Total()),
                static_cast<unsigned long long>(run.checked.load()),
                static_cast<unsigned long long>(run.differences.load()));
    std::fflush(stdout);
  }
  // The workers hold references to run, sets and finished, so they must end before main returns;
  // destroying a thread that was not joined would also terminate the program.
  for (std::thread& worker : workers) worker.join();

  std::printf("fields checked: %llu\ndifferences: %llu\ntime: %.1f s on %u threads\n",
              static_cast<unsigned long long>(run.checked.load()),
              static_cast<unsigned long long>(run.differences.load()), seconds(), options.threads);
  return run.differences.load() == 0 ? 0 : 1;
}

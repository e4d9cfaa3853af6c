#pragma once

// The console's report of a Google Benchmark run, keeping the median processor time per call
// of each benchmark (or its one time, without repetitions) for the benchmarks' own tables.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) == 1 ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!run.error_occurred && (median || single))
        nanoseconds_[run.run_name.function_name] =
            run.GetAdjustedCPUTime() * NanosecondsPer(run.time_unit);
    }
  }

  std::optional<double> Nanoseconds(const std::string& name) const {
    auto found = nanoseconds_.find(name);
    if (found == nanoseconds_.end()) return std::nullopt;
    return found->second;
  }

 private:
  static double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond:
        return 1;
      case benchmark::kMicrosecond:
        return 1e3;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kSecond:
        return 1e9;
    }
    return 1;
  }

  std::map<std::string, double> nanoseconds_;
};

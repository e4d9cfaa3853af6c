// The batch solver against what a user would otherwise reach for, side by side on one core:
// mawk and gawk (named, not whatever `awk` is) and two lean C programs (double, strtod, the
// known fields copied through as text: one printf a line from fgets, lean_batch_solver.cpp, or
// snprintf for the solved value alone between block reads and writes, lean_block_solver.cpp),
// on two files of stations written by station_files:
// the benchmark's own (the signal-to-noise ratio unknown on every line; awk runs the one-line
// formula) and mixed unknowns (the -1 in each of the nine columns in turn; awk runs
// nine_cases.awk). Each is first checked to give the same solved values as emecalc (within
// 1e-4, relative above 1); then all runs are interleaved, and the table shows the median wall
// time of a whole run as million stations per second, and emecalc's speed against each.
// Peak resident memory of emecalc on the mixed file and on one a tenth as long shows it stays
// flat.
//
//   batch_bench [--stations N] [--runs N] [--folder DIR]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The ratio from the other eight values: P = 10 log10(V1), Tr = 290 (10^(V7/10) - 1),
// Ts = 60 + 290 (L - 1) + L Tr with L = 10^(V6/10), N = 10 log10(k Ts V8),
// S/N = P - V2 + V3 - V4 + V5 - N.
constexpr const char* kOneLiner =
    "{P=10*log($1)/log(10); L=10^($6/10); Tr=290*10^($7/10)-290; Ts=L*290-230+L*Tr;"
    " N=10*log(Ts*$8*1.38e-23)/log(10);"
    " printf \"%s,%s,%s,%s,%s,%s,%s,%s,%.7g\\n\",$1,$2,$3,$4,$5,$6,$7,$8,P-$2+$3-$4+$5-N}";

struct Run {
  double seconds = 0;
  long peak_kilobytes = 0;
};

// Runs the command with its standard output going to the given file. posix_spawn, so that the
// child's peak memory counts none of this process's pages.
Run RunCommand(const std::vector<std::string>& command, const std::string& output) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peak_kilobytes = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(command[0] + " failed with status " + std::to_string(status));
  return run;
}

// The nine values of each line.
std::vector<std::vector<double>> Values(const std::string& name) {
  std::vector<std::vector<double>> lines;
  std::ifstream file(name);
  for (std::string line; std::getline(file, line);) {
    std::vector<double> values;
    const char* at = line.c_str();
    for (int i = 0; i < 9; ++i) {
      char* after = nullptr;
      values.push_back(std::strtod(at, &after));
      at = *after == ',' ? after + 1 : after;
    }
    lines.push_back(values);
  }
  return lines;
}

bool Agree(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); }

// How many lines of the two outputs give the same nine values.
long AgreeingLines(const std::string& ours, const std::string& theirs, long stations) {
  const auto a = Values(ours);
  const auto b = Values(theirs);
  if (a.size() != static_cast<std::size_t>(stations) || b.size() != a.size())
    throw std::runtime_error(theirs + ": not one line for each station");
  long agreeing = 0;
  for (std::size_t line = 0; line < a.size(); ++line) {
    bool same = true;
    for (std::size_t i = 0; i < 9; ++i) same = same && Agree(a[line][i], b[line][i]);
    if (same) ++agreeing;
  }
  return agreeing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Contender {
  std::string name;
  std::vector<std::string> command;
  std::vector<double> times;
};

}  // namespace

int main(int argc, char* argv[]) {
  long stations = 1'000'000;
  int runs = 7;
  std::string folder = "/tmp";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--stations") == 0) stations = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--folder") == 0) folder = argv[i + 1];
  }
  const std::string program = EMECALC_PROGRAM;
  const std::string nine_cases = EMECALC_NINE_CASES_AWK;

  struct File {
    std::string kind;
    std::string title;
    std::string path;
    std::vector<Contender> contenders;
  };
  std::vector<File> files = {{"ratio", "the benchmark's file (ratio unknown)", "", {}},
                             {"mixed", "mixed unknowns (-1 in each column in turn)", "", {}}};
  for (File& file : files) {
    file.path = folder + "/batch_bench_" + file.kind + ".csv";
    std::fprintf(stderr, "Writing %ld stations into %s\n", stations, file.path.c_str());
    RunCommand({STATION_FILES_PROGRAM, file.kind, std::to_string(stations)}, file.path);
    file.contenders.push_back({"emecalc", {program, "--solve", file.path}, {}});
    if (file.kind == "ratio") {
      file.contenders.push_back({"mawk, one line", {"mawk", "-F,", kOneLiner, file.path}, {}});
      file.contenders.push_back({"gawk, one line", {"gawk", "-F,", kOneLiner, file.path}, {}});
    }
    file.contenders.push_back(
        {"mawk, nine cases", {"mawk", "-F,", "-f", nine_cases, file.path}, {}});
    file.contenders.push_back(
        {"gawk, nine cases", {"gawk", "-F,", "-f", nine_cases, file.path}, {}});
    file.contenders.push_back(
        {"lean C (fgets, strtod, printf)", {LEAN_SOLVER_PROGRAM, file.path}, {}});
    file.contenders.push_back(
        {"lean C (blocks, strtod, snprintf)", {LEAN_BLOCK_SOLVER_PROGRAM, file.path}, {}});
  }

  // Peak memory first, while this process is small: a started child's peak counts the pages of
  // the process it was started from until it runs the program.
  const std::string tenth = folder + "/batch_bench_tenth.csv";
  RunCommand({STATION_FILES_PROGRAM, "mixed", std::to_string(stations / 10)}, tenth);
  const long tenth_peak = RunCommand({program, "--solve", tenth}, "/dev/null").peak_kilobytes;
  const long peak = RunCommand({program, "--solve", files[1].path}, "/dev/null").peak_kilobytes;

  // Every contender must solve the same stations before its time means anything.
  for (const File& file : files) {
    const std::string ours = folder + "/batch_bench_out_emecalc.csv";
    const std::string theirs = folder + "/batch_bench_out_other.csv";
    RunCommand(file.contenders[0].command, ours);
    for (std::size_t c = 1; c < file.contenders.size(); ++c) {
      RunCommand(file.contenders[c].command, theirs);
      const long agreeing = AgreeingLines(ours, theirs, stations);
      std::fprintf(stderr, "%s, %s: %ld of %ld stations the same as emecalc's\n", file.kind.c_str(),
                   file.contenders[c].name.c_str(), agreeing, stations);
      if (agreeing < stations * 999 / 1000)
        throw std::runtime_error(file.contenders[c].name + " solves other stations");
    }
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
  }

  // Interleaved, so that a change in the machine's load falls on all of them.
  for (int r = 0; r < runs; ++r) {
    std::fprintf(stderr, "Run %d of %d\n", r + 1, runs);
    for (File& file : files) {
      for (Contender& contender : file.contenders) {
        contender.times.push_back(RunCommand(contender.command, "/dev/null").seconds);
      }
    }
  }
  std::printf("| file | program | median time | million stations/s | emecalc against it |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const File& file : files) {
    const double ours = Median(file.contenders[0].times);
    for (const Contender& contender : file.contenders) {
      const double time = Median(contender.times);
      std::printf("| %s | %s | %.2f s | %.2f | %.2f x |\n", file.title.c_str(),
                  contender.name.c_str(), time, static_cast<double>(stations) / time / 1e6,
                  time / ours);
    }
  }
  std::printf(
      "| peak resident memory of emecalc, %ld mixed stations (and a tenth as many) | %.2f MB "
      "(%.2f MB) | | | |\n",
      stations, static_cast<double>(peak) / 1024, static_cast<double>(tenth_peak) / 1024);
  for (const File& file : files) std::remove(file.path.c_str());
  std::remove(tenth.c_str());
  return 0;
}

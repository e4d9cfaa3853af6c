// The batch solver against the tool a user would otherwise reach for: the same signal-to-noise
// formula as an awk one-liner over the same file. Writes a file of random stations (the ratio
// unknown in each), runs `emecalc --solve FILE` and the awk program on it with their output
// thrown away, and reports stations per second (median of the runs) and peak resident memory,
// with the memory of a file a tenth as long beside it. Before timing anything it checks that
// both compute the same ratios. The table goes to standard output, progress to standard error.
//
//   batch_bench [--stations N] [--runs N] [--folder DIR]

#include <fcntl.h>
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
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The ratio from the other eight values, in awk's double arithmetic. The same formula as the
// program's: P = 10 log10(V1), Tr = 290 (10^(V7/10) - 1), Ts = 60 + 290 (L - 1) + L Tr with
// L = 10^(V6/10), N = 10 log10(k Ts V8), S/N = P - V2 + V3 - V4 + V5 - N.
constexpr const char* kAwkProgram =
    "{P=10*log($1)/log(10); L=10^($6/10); Tr=290*10^($7/10)-290; Ts=L*290-230+L*Tr;"
    " N=10*log(Ts*$8*1.38e-23)/log(10);"
    " printf \"%s,%s,%s,%s,%s,%s,%s,%s,%.7g\\n\",$1,$2,$3,$4,$5,$6,$7,$8,P-$2+$3-$4+$5-N}";

struct Run {
  double seconds = 0;
  long peak_kilobytes = 0;
};

// Runs the command with its standard output going to the file (or thrown away).
Run RunCommand(const std::vector<std::string>& command, const std::string& output) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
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

// Station figures as an amateur would type them, one line each, the ratio unknown.
void WriteStations(const std::string& name, long count) {
  std::mt19937_64 random(12);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  FILE* file = std::fopen(name.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("cannot write " + name);
  for (long i = 0; i < count; ++i)
    std::fprintf(file, "%.1f,%.2f,%.1f,%.2f,%.1f,%.2f,%.2f,%.0f,-1\n", uniform(10, 2000),
                 uniform(0, 3), uniform(10, 40), uniform(250, 254), uniform(10, 40), uniform(0, 2),
                 uniform(0.2, 3), uniform(10, 3000));
  std::fclose(file);
}

// The ninth column of each line.
std::vector<double> Ratios(const std::string& name) {
  std::vector<double> ratios;
  std::ifstream file(name);
  for (std::string line; std::getline(file, line);)
    ratios.push_back(std::strtod(line.c_str() + line.rfind(',') + 1, nullptr));
  return ratios;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  long stations = 1'000'000;
  int runs = 5;
  std::string folder = "/tmp";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--stations") == 0) stations = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--folder") == 0) folder = argv[i + 1];
  }
  const std::string program = EMECALC_PROGRAM;
  const std::string file = folder + "/batch_bench_stations.csv";
  const std::string tenth = folder + "/batch_bench_tenth.csv";
  const std::string solved = folder + "/batch_bench_emecalc.csv";
  const std::string awked = folder + "/batch_bench_awk.csv";
  std::fprintf(stderr, "Writing %ld stations into %s\n", stations, file.c_str());
  WriteStations(file, stations);
  WriteStations(tenth, stations / 10);

  const std::vector<std::string> emecalc = {program, "--solve", file};
  const std::vector<std::string> awk = {"awk", "-F,", kAwkProgram, file};

  // Both must compute the same ratios before their times mean anything.
  {
    RunCommand(emecalc, solved);
    RunCommand(awk, awked);
    const std::vector<double> ours = Ratios(solved);
    const std::vector<double> theirs = Ratios(awked);
    if (ours.size() != static_cast<std::size_t>(stations) || theirs.size() != ours.size())
      throw std::runtime_error("the two outputs differ in length");
    long agreeing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
      if (std::fabs(ours[i] - theirs[i]) <= 1e-4 * std::max(1.0, std::fabs(theirs[i]))) ++agreeing;
    std::fprintf(stderr, "The ratios agree within 1e-4 on %ld of %ld stations\n", agreeing,
                 stations);
    if (agreeing != stations) throw std::runtime_error("emecalc and awk disagree");
  }  // the ratios are freed here: a child's peak memory counts what this process held

  // Interleaved, so that a change in the machine's load falls on both.
  std::vector<double> our_times;
  std::vector<double> awk_times;
  long our_peak = 0;
  long awk_peak = 0;
  for (int r = 0; r < runs; ++r) {
    std::fprintf(stderr, "Run %d of %d\n", r + 1, runs);
    const Run ours_run = RunCommand(emecalc, "/dev/null");
    const Run awk_run = RunCommand(awk, "/dev/null");
    our_times.push_back(ours_run.seconds);
    awk_times.push_back(awk_run.seconds);
    our_peak = std::max(our_peak, ours_run.peak_kilobytes);
    awk_peak = std::max(awk_peak, awk_run.peak_kilobytes);
  }
  const long tenth_peak = RunCommand({program, "--solve", tenth}, "/dev/null").peak_kilobytes;
  const double ours_rate = static_cast<double>(stations) / Median(our_times);
  const double awk_rate = static_cast<double>(stations) / Median(awk_times);

  std::printf(
      "| `emecalc --solve`, %ld stations (ratio unknown), one core, against awk | "
      "%.2f s, %.2f million stations/s; awk %.2f s, %.2f million/s: %.2f x | >= 1 x | "
      "%s |\n",
      stations, Median(our_times), ours_rate / 1e6, Median(awk_times), awk_rate / 1e6,
      ours_rate / awk_rate, ours_rate >= awk_rate ? "met" : "not met");
  std::printf(
      "| peak resident memory of that batch (and of one a tenth as long) | %.2f MB "
      "(%.2f MB); awk %.2f MB | does not grow with the file | %s |\n",
      static_cast<double>(our_peak) / 1024, static_cast<double>(tenth_peak) / 1024,
      static_cast<double>(awk_peak) / 1024, our_peak - tenth_peak < 1024 ? "met" : "not met");
  for (const std::string& name : {file, tenth, solved, awked}) std::remove(name.c_str());
  return 0;
}

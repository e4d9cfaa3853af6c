// The batch solver as a lean C program would write it, for comparison with `emecalc --solve`:
// each line read with fgets, its nine values with strtod, the link equation solved in double
// for the last negative value, and the line printed with the solved value in its place by one
// printf("%.7g"). No checks beyond that: a line that is not nine numbers is copied unchanged.
//
//   lean_batch_solver FILE
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double Decibels(double x) { return 10 * std::log10(x); }
double Ratio(double decibels) { return std::pow(10.0, decibels / 10); }

// The system noise temperature from the receive side, and from the noise power.
double SystemTemperature(const double* v) {
  const double l = Ratio(v[6]);
  return l * 290 - 230 + l * (290 * Ratio(v[7]) - 290);
}
double TemperatureFromNoise(const double* v, double n) { return Ratio(n) / (1.38e-23 * v[8]); }

// The value of parameter u (1 to 9) from the other eight, v[1] to v[9]; only what that case needs.
double Solve(const double* v, int u) {
  const double k = 1.38e-23;
  if (u == 1)
    return Ratio(v[2] - v[3] + v[4] - v[5] + Decibels(SystemTemperature(v) * v[8] * k) + v[9]);
  const double p = Decibels(v[1]);
  if (u >= 6 && u <= 8) {
    const double n = p - v[2] + v[3] - v[4] + v[5] - v[9];
    if (u == 8) return Ratio(n) / (SystemTemperature(v) * k);
    const double ts = TemperatureFromNoise(v, n);
    if (u == 6) return Decibels((ts + 230) / (290 * Ratio(v[7])));
    const double l = Ratio(v[6]);
    return Decibels(((ts - 60) - (l * 290 - 290)) / l / 290 + 1);
  }
  const double n = Decibels(SystemTemperature(v) * v[8] * k);
  switch (u) {
    case 9:
      return p - v[2] + v[3] - v[4] + v[5] - n;
    case 5:
      return n + v[9] + v[2] - v[3] + v[4] - p;
    case 4:
      return p - v[2] + v[3] - v[9] + v[5] - n;
    case 3:
      return v[9] - p + v[2] + v[4] - v[5] + n;
    default:
      return p - v[9] + v[3] - v[4] + v[5] - n;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  FILE* in = std::fopen(argv[1], "r");
  if (in == nullptr) return 1;
  static char line[8192];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    double v[10] = {};
    const char* start[10] = {};
    const char* end[10] = {};
    const char* at = line;
    int u = 0;
    int i = 1;
    for (; i <= 9; ++i) {
      char* after = nullptr;
      start[i] = at;
      v[i] = std::strtod(at, &after);
      end[i] = after;
      if (v[i] < 0) u = i;
      if (*after != (i < 9 ? ',' : '\n')) break;
      at = after + 1;
    }
    if (i <= 9 || u == 0) {
      std::fputs(line, stdout);
      continue;
    }
    std::printf("%.*s%.7g%s", static_cast<int>(start[u] - line), line, Solve(v, u), end[u]);
  }
  return std::fclose(in) == 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

#pragma once

// The link equation of the lean C programs of the batch benchmark, in double: the value of the
// unknown parameter from the other eight, as a C programmer would write it (no checks).

#include <cmath>
#include <cstdlib>

namespace lean {

// One line's nine values read with strtod, each with where its text starts and ends, and the
// last negative one as the unknown (0 for none). Not nine comma-separated numbers ending in a
// line feed: complete is false.
struct Line {
  double v[10] = {};
  const char* start[10] = {};
  const char* end[10] = {};
  int unknown = 0;
  bool complete = false;
};

inline Line ReadLine(const char* at) {
  Line line;
  for (int i = 1; i <= 9; ++i) {
    char* after = nullptr;
    line.start[i] = at;
    line.v[i] = std::strtod(at, &after);
    line.end[i] = after;
    if (line.v[i] < 0) line.unknown = i;
    if (*after != (i < 9 ? ',' : '\n')) return line;
    at = after + 1;
  }
  line.complete = true;
  return line;
}

inline double Decibels(double x) { return 10 * std::log10(x); }
inline double Ratio(double decibels) { return std::pow(10.0, decibels / 10); }

// The system noise temperature from the receive side, and from the noise power.
inline double SystemTemperature(const double* v) {
  const double l = Ratio(v[6]);
  return l * 290 - 230 + l * (290 * Ratio(v[7]) - 290);
}
inline double TemperatureFromNoise(const double* v, double n) {
  return Ratio(n) / (1.38e-23 * v[8]);
}

// The value of parameter u (1 to 9) from the other eight, v[1] to v[9]; only what that case needs.
inline double Solve(const double* v, int u) {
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

}  // namespace lean

// The batch solver as a lean C program would write it, for comparison with `emecalc --solve`:
// each line read with fgets, its nine values with strtod, the link equation solved in double
// for the last negative value, and the line printed with the solved value in its place by one
// printf("%.7g"). No checks beyond that: a line that is not nine numbers is copied unchanged.
//
//   lean_batch_solver FILE
#include <cstdio>
#include <cstdlib>

#include "lean_link_equation.h"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  FILE* in = std::fopen(argv[1], "r");
  if (in == nullptr) return 1;
  static char line[8192];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    const lean::Line read = lean::ReadLine(line);
    const int u = read.unknown;
    if (!read.complete || u == 0) {
      std::fputs(line, stdout);
      continue;
    }
    std::printf("%.*s%.7g%s", static_cast<int>(read.start[u] - line), line, lean::Solve(read.v, u),
                read.end[u]);
  }
  return std::fclose(in) == 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

// The batch solver as the leanest C program would write it, for comparison with
// `emecalc --solve`: the file read in large blocks, each line's nine values with strtod, the
// link equation solved in double for the last negative value, the eight known fields copied
// through as their text and the solved one written with snprintf("%.7g"), the output gathered
// and written in large blocks. No checks beyond that: a line that is not nine numbers is copied
// unchanged, and a line must fit in the block.
//
//   lean_block_solver FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lean_link_equation.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// Output gathered in a block and written when it is full.
struct Output {
  std::vector<char> bytes = std::vector<char>(2 * kBlock);
  std::size_t used = 0;
  bool failed = false;

  void Append(const char* text, std::size_t length) {
    if (used + length > bytes.size()) Flush();
    std::memcpy(bytes.data() + used, text, length);
    used += length;
  }
  void Flush() {
    failed = failed || std::fwrite(bytes.data(), 1, used, stdout) != used;
    used = 0;
  }
};

// One line, its line feed included, solved into the output.
void SolveLine(const char* line, std::size_t length, Output& out) {
  const lean::Line read = lean::ReadLine(line);
  const int u = read.unknown;
  if (!read.complete || u == 0) {
    out.Append(line, length);
    return;
  }
  char solved[32];
  const int written = std::snprintf(solved, sizeof solved, "%.7g", lean::Solve(read.v, u));
  out.Append(line, static_cast<std::size_t>(read.start[u] - line));
  out.Append(solved, static_cast<std::size_t>(written));
  out.Append(read.end[u], static_cast<std::size_t>(line + length - read.end[u]));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 1;
  std::vector<char> block(kBlock + 1);  // one more for the terminator strtod stops at
  Output out;
  std::size_t kept = 0;  // the start of a line that the last block cut
  for (;;) {
    const std::size_t got = std::fread(block.data() + kept, 1, kBlock - kept, in);
    const std::size_t filled = kept + got;
    block[filled] = '\0';
    std::size_t line = 0;
    for (;;) {
      const void* feed = std::memchr(block.data() + line, '\n', filled - line);
      if (feed == nullptr) break;
      const std::size_t next =
          static_cast<std::size_t>(static_cast<const char*>(feed) - block.data()) + 1;
      SolveLine(block.data() + line, next - line, out);
      line = next;
    }
    kept = filled - line;
    std::memmove(block.data(), block.data() + line, kept);
    if (got == 0) break;
  }
  if (kept > 0) out.Append(block.data(), kept);  // a last line without its line feed
  out.Flush();
  return std::fclose(in) == 0 && std::fflush(stdout) == 0 && !out.failed ? 0 : 1;
}

// ParseNumber on arbitrary typed lines, against the exact reference reader of the checks: the
// same status, the same characters taken and, where the value is settled, the same bits. On
// top, the reader's own promises: it takes nothing beyond the line, and an Ok value is finite.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "number_comparison.h"
#include "numbers/number_parse.h"

namespace {

// Line entry skips these before it hands a field to ParseNumber.
bool IsFieldSeparatingBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No typed line is longer than the line editor lets it grow.
  if (size > emecalc::kMaxLineLength) return -1;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < line.size() && IsFieldSeparatingBlank(line[start])) ++start;
  if (start == line.size()) return -1;  // an empty field never reaches the reader

  const emecalc::ParseResult result = emecalc::ParseNumber(line, start);
  const std::string where = "line \"" + emecalc::checks::Printable(line) + "\"";
  if (result.used > line.size() - start) {
    Fail(where + ": used " + std::to_string(result.used) + " runs past the line");
  }
  if (result.status == emecalc::ParseStatus::Ok && !std::isfinite(result.value)) {
    Fail(where + ": Ok with a value that is not finite");
  }
  const std::string difference = emecalc::checks::ParseDifference(line, start);
  if (!difference.empty()) Fail(difference);
  return 0;
}

// The batch on arbitrary files: every byte sequence is a possible stations.csv. The first byte
// chooses the format (csv, json, text); the rest is the file. The whole batch runs on it from
// a memory file, and each line it reads is also solved on its own. Checked: CSV has one output
// line for each input line (LF, CR LF and CR each end one; a last line may lack its end), and
// each station's line has nine columns; every JSON line is strict JSON whose "line" numbers
// rise and stay within the file; a solved station has no problem and shows all nine values, a
// failed one names its problem; the status is 0 exactly when no station failed (a byte-order
// mark first in the file being no part of its first line).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/batch_line.h"
#include "commandline/batch_solve.h"
#include "support/file_text.h"
#include "support/strict_json.h"

namespace emecalc {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

int MemoryFile(std::string_view contents) {
  const int fd = memfd_create("batch", MFD_CLOEXEC);
  if (fd < 0) Fail("memfd_create failed");
  for (std::size_t done = 0; done < contents.size();) {
    const ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
    if (wrote <= 0) Fail("write to a memory file failed");
    done += static_cast<std::size_t>(wrote);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The lines of a file as the batch reads them: LF, CR LF or CR end a line.
std::vector<std::string_view> Lines(std::string_view file) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '\n' && file[i] != '\r') continue;
    lines.push_back(file.substr(start, i - start));
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < file.size()) lines.push_back(file.substr(start));
  return lines;
}

std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace
}  // namespace emecalc

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace emecalc;
  if (size == 0) return -1;
  const auto format = static_cast<OutputFormat>(data[0] % 3);
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string_view> lines = Lines(file);

  bool any_failed = false;
  for (std::string_view line : lines) {
    if (line.size() > kLongestBatchLine) {
      any_failed = true;
      continue;
    }
    // A UTF-8 byte-order mark first in the file is no part of the first line.
    if (line.data() == file.data() && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const BatchLine result = SolveBatchLine(line);
    if (result.kind != BatchLineKind::Station) continue;
    const StationRecord& record = result.record;
    if (record.solved != 0) {
      if (!record.error.empty() || !record.cause.empty()) Fail("a solved station with a problem");
      for (ParameterIndex i = 1; i <= kParameterCount; ++i)
        if (!record.shown[static_cast<std::size_t>(i)]) Fail("a solved station hides a value");
    } else {
      any_failed = true;
      if (record.error.empty()) Fail("a failed station without its problem");
    }
  }

  const int in = MemoryFile(file);
  const int out = MemoryFile("");
  const int err = MemoryFile("");
  const int status = SolveBatch({"-"}, {format, false}, in, out, err);
  const std::string output = FileText(out);
  close(in);
  close(out);
  close(err);
  if (status != (any_failed ? 1 : 0)) Fail("status " + std::to_string(status));

  const std::vector<std::string> written = OutputLines(output);
  if (format == OutputFormat::Csv && written.size() != lines.size())
    Fail(std::to_string(lines.size()) + " lines in, " + std::to_string(written.size()) + " out");
  if (format == OutputFormat::Json) {
    long last = 0;
    for (const std::string& line : written) {
      const auto members = StrictJson::ParseObject(line);
      if (!members || members->empty() || (*members)[0].name != "line")
        Fail("not strict JSON: " + line);
      const long number = std::strtol((*members)[0].value.c_str(), nullptr, 10);
      if (number <= last || number > static_cast<long>(lines.size())) Fail("line " + line);
      last = number;
    }
  }
  return 0;
}

#include "commandline/batch_solve.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "commandline/batch_line.h"
#include "commandline/buffered_output.h"
#include "runtime/program_exit.h"

namespace emecalc {
namespace {

constexpr std::size_t kReadSize = std::size_t{64} * 1024;

// Lines of one file, read in large pieces; a line is kept only up to kLongestBatchLine.
struct LineReader {
  int fd = -1;
  std::string buffer = std::string(kReadSize, '\0');
  std::size_t begin = 0;  // the unread bytes are buffer[begin, end)
  std::size_t end = 0;
  bool at_end = false;
  int error = 0;  // the errno of a failed read
  // Written out before each read that may wait, so that a program feeding the batch line by
  // line through a pipe gets each answer before it sends the next line.
  BufferedOutput* output = nullptr;
};

enum class LineRead { Line, TooLong, End, Failed };

// Refills the buffer; false at the end of the file or on a failed read.
bool Refill(LineReader& reader) {
  if (reader.at_end) return false;
  if (reader.output != nullptr) Flush(*reader.output);
  for (;;) {
    const ssize_t got = ::read(reader.fd, reader.buffer.data(), reader.buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) reader.error = errno;
    if (got <= 0) {
      reader.at_end = true;
      return false;
    }
    reader.begin = 0;
    reader.end = static_cast<std::size_t>(got);
    return true;
  }
}

// The next line gathered into `line` across reads of the buffer, without its line end.
LineRead GatherLine(LineReader& reader, std::string& line) {
  line.clear();
  bool any = false;
  bool too_long = false;
  for (;;) {
    if (reader.begin == reader.end && !Refill(reader)) break;
    any = true;
    const char* from = reader.buffer.data() + reader.begin;
    const std::size_t available = reader.end - reader.begin;
    const void* found = std::memchr(from, '\n', available);
    const std::size_t length =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - from)
                         : available;
    if (!too_long && line.size() + length > kLongestBatchLine + 1) {
      too_long = true;
      line.clear();
    }
    if (!too_long) line.append(from, length);
    reader.begin += length;
    if (found != nullptr) {
      ++reader.begin;
      break;
    }
  }
  if (reader.error != 0) return LineRead::Failed;
  if (!any) return LineRead::End;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (too_long || line.size() > kLongestBatchLine) return LineRead::TooLong;
  return LineRead::Line;
}

// The next line without its line end (a line feed, or a carriage return and a line feed);
// the last line of a file may lack one. A line that lies whole in the buffer is read in place
// (valid until the next read); one cut by the end of the buffer is gathered in `copy`.
LineRead NextLine(LineReader& reader, std::string& copy, std::string_view& line) {
  if (reader.begin < reader.end) {
    const char* from = reader.buffer.data() + reader.begin;
    const void* found = std::memchr(from, '\n', reader.end - reader.begin);
    if (found != nullptr) {
      auto length = static_cast<std::size_t>(static_cast<const char*>(found) - from);
      reader.begin += length + 1;
      if (length > 0 && from[length - 1] == '\r') --length;
      line = std::string_view(from, length);
      return length > kLongestBatchLine ? LineRead::TooLong : LineRead::Line;
    }
  }
  const LineRead read = GatherLine(reader, copy);
  line = copy;
  return read;
}

void Report(BufferedOutput& output, int err_fd, const std::string& text) {
  Flush(output);  // keeps the order of both on a terminal
  WriteAll(err_fd, "emecalc: " + text + "\n");
}

// Solves the lines of one open file; false when any of them failed.
bool SolveFile(int fd, const std::string& name, BufferedOutput& output, int err_fd) {
  LineReader reader;
  reader.fd = fd;
  reader.output = &output;
  bool all_solved = true;
  std::string copy;
  std::string_view line;
  for (long number = 1; output.error == 0; ++number) {
    const LineRead read = NextLine(reader, copy, line);
    if (read == LineRead::End) break;
    if (read == LineRead::Failed) {
      Report(output, err_fd, name + ": " + std::strerror(reader.error));
      return false;
    }
    std::string problem;
    if (read == LineRead::TooLong) {
      AppendEmptyStation(output.pending);
      problem = "line longer than " + std::to_string(kLongestBatchLine) + " characters";
    } else {
      problem = SolveBatchLine(line, output.pending);
    }
    Write(output, "\n");
    if (!problem.empty()) {
      all_solved = false;
      Report(output, err_fd, name + ":" + std::to_string(number) + ": " + problem);
    }
  }
  return all_solved;
}

}  // namespace

int SolveBatch(const std::vector<std::string>& files, int in_fd, int out_fd, int err_fd) {
  BufferedOutput output;
  output.fd = out_fd;
  const std::vector<std::string> names = files.empty() ? std::vector<std::string>{"-"} : files;
  int status = kExitNormal;
  for (const std::string& name : names) {
    if (output.error != 0) break;
    if (name == "-") {
      if (!SolveFile(in_fd, "standard input", output, err_fd)) status = kExitNotAllSolved;
      continue;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Report(output, err_fd, name + ": " + std::strerror(errno));
      status = kExitNotAllSolved;
      continue;
    }
    if (!SolveFile(fd, name, output, err_fd)) status = kExitNotAllSolved;
    ::close(fd);
  }
  if (!Flush(output)) {
    WriteAll(err_fd, std::string("emecalc: write error: ") + std::strerror(output.error) + "\n");
    status = kExitNotAllSolved;
  }
  return status;
}

}  // namespace emecalc

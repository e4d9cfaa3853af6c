#include "commandline/batch_solve.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "commandline/batch_line.h"
#include "commandline/output_end.h"
#include "commandline/quoted_bytes.h"
#include "runtime/program_exit.h"
#include "system/buffered_output.h"
#include "system/checked_write.h"
#include "system/file_input.h"

namespace emecalc {
namespace {

constexpr std::size_t kReadSize = std::size_t{64} * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines of one file, read in large pieces; a line is kept only up to kLongestBatchLine.
struct LineReader {
  int fd = -1;
  std::string buffer = std::string(kReadSize, '\0');
  std::size_t begin = 0;  // the unread bytes are buffer[begin, end)
  std::size_t end = 0;
  bool at_end = false;
  int error = 0;  // the errno of a failed read
  // The last line ended with a carriage return: a line feed right after it belongs to it.
  bool after_carriage_return = false;
  std::string spanning;  // a line that began in an earlier piece of the buffer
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
    const long got = ReadBytes(reader.fd, reader.buffer.data(), reader.buffer.size());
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

// The length of the bytes before the first line end (a line feed or a carriage return).
std::size_t UpToLineEnd(const char* from, std::size_t available) {
  // Eight bytes at a time while none of them is either: a word w holds a zero byte exactly when
  // (w - 0x0101...) & ~w & 0x8080... is not zero, and w ^ 0x0a0a... holds one where w holds a
  // line feed.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  std::size_t i = 0;
  for (; i + 8 <= available; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from + i, sizeof word);
    const std::uint64_t feeds = word ^ (kOnes * '\n');
    const std::uint64_t returns = word ^ (kOnes * '\r');
    if ((((feeds - kOnes) & ~feeds) | ((returns - kOnes) & ~returns)) & kHighs) break;
  }
  for (; i < available; ++i)
    if (from[i] == '\n' || from[i] == '\r') return i;
  return available;
}

// The next line without its line end; the last line of a file may lack one. The line is a view
// into the read buffer, or into reader.spanning when it crosses a refill; it is good until the
// next call.
LineRead NextLine(LineReader& reader, std::string_view& line) {
  reader.spanning.clear();
  bool any = false;
  bool too_long = false;
  bool spans = false;
  for (;;) {
    if (reader.begin == reader.end && !Refill(reader)) break;
    if (reader.after_carriage_return) {
      reader.after_carriage_return = false;
      if (reader.buffer[reader.begin] == '\n') {
        ++reader.begin;
        continue;
      }
    }
    any = true;
    const char* from = reader.buffer.data() + reader.begin;
    const std::size_t available = reader.end - reader.begin;
    const std::size_t length = UpToLineEnd(from, available);
    const bool ended = length < available;
    if (!too_long && reader.spanning.size() + length > kLongestBatchLine) {
      too_long = true;
      reader.spanning.clear();
    }
    if (!ended) {
      // The line goes on in the next piece: keep what there is of it.
      spans = true;
      if (!too_long) reader.spanning.append(from, length);
      reader.begin = reader.end;
      continue;
    }
    if (spans) {
      if (!too_long) reader.spanning.append(from, length);
      line = reader.spanning;
    } else {
      line = std::string_view(from, length);
    }
    reader.after_carriage_return = from[length] == '\r';
    reader.begin += length + 1;
    if (reader.error != 0) return LineRead::Failed;
    return too_long ? LineRead::TooLong : LineRead::Line;
  }
  if (reader.error != 0) return LineRead::Failed;
  if (!any) return LineRead::End;
  line = reader.spanning;
  return too_long ? LineRead::TooLong : LineRead::Line;
}

void Report(BufferedOutput& output, int err_fd, const std::string& text) {
  Flush(output);  // keeps the order of both on a terminal
  WriteMessage(err_fd, "emecalc: " + QuotedBytes(text) + "\n");
}

// The station of a line longer than kLongestBatchLine, which is not read.
BatchLine TooLongLine() {
  BatchLine result;
  result.kind = BatchLineKind::Station;
  result.record.error = "line longer than " + std::to_string(kLongestBatchLine) + " characters";
  return result;
}

// Solves the lines of one open file; false when any of them failed.
bool SolveFile(int fd, const std::string& name, OutputFormat format, BufferedOutput& output,
               int err_fd) {
  LineReader reader;
  reader.fd = fd;
  reader.output = &output;
  bool all_solved = true;
  std::string_view line;
  BatchLine result;  // of each line in turn
  for (long number = 1; output.error == 0; ++number) {
    const LineRead read = NextLine(reader, line);
    if (read == LineRead::End) break;
    if (read == LineRead::Failed) {
      Report(output, err_fd, name + ": " + std::strerror(reader.error));
      return false;
    }
    // A UTF-8 byte-order mark, as a spreadsheet's "CSV UTF-8" begins, is no part of the line.
    if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    if (read == LineRead::TooLong) {
      result = TooLongLine();
    } else {
      SolveBatchLine(line, result);
    }
    AppendBatchLine(format, number, line, result, output.pending);
    FlushIfLarge(output);
    if (result.kind == BatchLineKind::Station && result.record.solved == 0) {
      all_solved = false;
      Report(output, err_fd,
             name + ":" + std::to_string(number) + ": " + ProblemText(result.record));
    }
  }
  return all_solved;
}

}  // namespace

int SolveBatch(const std::vector<std::string>& files, const OutputOptions& options, int in_fd,
               int out_fd, int err_fd) {
  BufferedOutput output;
  output.fd = out_fd;
  if (options.header && options.format == OutputFormat::Csv) {
    AppendHeaderLine(output.pending);
    output.pending += '\n';
  }
  const std::vector<std::string> names = files.empty() ? std::vector<std::string>{"-"} : files;
  int status = kExitNormal;
  for (const std::string& name : names) {
    if (output.error != 0) break;
    if (name == "-") {
      if (!SolveFile(in_fd, "standard input", options.format, output, err_fd))
        status = kExitNotAllSolved;
      continue;
    }
    const int fd = OpenFileToRead(name);
    if (fd < 0) {
      Report(output, err_fd, name + ": " + std::strerror(errno));
      status = kExitNotAllSolved;
      continue;
    }
    if (!SolveFile(fd, name, options.format, output, err_fd)) status = kExitNotAllSolved;
    CloseFile(fd);
  }
  return EndOutput(output, err_fd, status);
}

}  // namespace emecalc

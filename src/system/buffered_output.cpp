/*
 * Gathers text and hands it to WriteAll once 64 KiB are pending, or sooner on Flush.
 */
#include "system/buffered_output.h"

#include <cerrno>
#include <cstddef>

#include "system/checked_write.h"

namespace emecalc {
namespace {

constexpr std::size_t kWriteSize = std::size_t{64} * 1024;

}  // namespace

void Write(BufferedOutput& output, std::string_view text) {
  output.pending += text;
  FlushIfLarge(output);
}

void FlushIfLarge(BufferedOutput& output) {
  if (output.pending.size() >= kWriteSize) Flush(output);
}

bool Flush(BufferedOutput& output) {
  if (output.error == 0 && !WriteAll(output.fd, output.pending)) output.error = errno;
  // Cleared after a failure too, so text that cannot be written does not pile up.
  output.pending.clear();
  return output.error == 0;
}

}  // namespace emecalc

/*
 * Sends transcript bytes through WriteAll and, on failure, saves errno before hand_back can change
 * it, then ends the program.
 */
#include "system/transcript_bytes.h"

#include <cerrno>

#include "system/checked_write.h"
#include "system/write_failure.h"

namespace emecalc {

void WriteTranscriptBytes(int fd, std::string_view bytes, const std::function<void()>& hand_back) {
  if (WriteAll(fd, bytes)) return;
  const int error = errno;
  if (hand_back) hand_back();
  EndOnWriteFailure(FailedOutput::Transcript, error);
}

}  // namespace emecalc

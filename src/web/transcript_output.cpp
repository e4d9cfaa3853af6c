#include "web/transcript_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "console/screen_transcript.h"

namespace emecalc {

void TranscriptOutput::BeforeClear(const ConsoleState& state) { Write(state.screen); }

void TranscriptOutput::End(const ConsoleState& state) {
  if (ended_) return;
  ended_ = true;
  Write(state.screen);
}

void TranscriptOutput::Write(const Screen& screen) const {
  const std::string text = ScreenTranscript(screen);
  std::string_view left = text;
  while (!left.empty()) {
    const ssize_t wrote = write(fd_, left.data(), left.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;  // nobody reads the transcript any more
    left.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

}  // namespace emecalc

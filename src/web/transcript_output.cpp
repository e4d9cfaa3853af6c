/*
 * Writes the screen as a transcript before each clear and once more at the first End; a later End
 * writes nothing.
 */
#include "web/transcript_output.h"

#include "console/screen_transcript.h"
#include "system/transcript_bytes.h"

namespace emecalc {

void TranscriptOutput::BeforeClear(const ConsoleState& state) { Write(state.screen); }

void TranscriptOutput::End(const ConsoleState& state) {
  if (ended_) return;
  ended_ = true;
  Write(state.screen);
}

void TranscriptOutput::Write(const Screen& screen) const {
  WriteTranscriptBytes(fd_, ScreenTranscript(screen), nullptr);
}

}  // namespace emecalc

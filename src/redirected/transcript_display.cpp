/*
 * Turns screens into transcript bytes on a descriptor. The flag ended_ lets the hand-back run at
 * most once, whether End or the write's callback reaches it first.
 */
#include "redirected/transcript_display.h"

#include <utility>

#include "console/screen_transcript.h"
#include "system/transcript_bytes.h"

namespace emecalc {

TranscriptDisplay::TranscriptDisplay(int fd, std::function<void()> bell,
                                     std::function<void()> after_end)
    : fd_(fd), bell_(std::move(bell)), after_end_(std::move(after_end)) {}

void TranscriptDisplay::Bell() {
  if (bell_) bell_();
}

void TranscriptDisplay::BeforeClear(const ConsoleState& state) { Write(state.screen); }

void TranscriptDisplay::End(const ConsoleState& state) {
  if (ended_) return;
  Write(state.screen);
  HandBack();
}

void TranscriptDisplay::HandBack() {
  if (ended_) return;
  // Set before the callback runs, so that a call from it into End or HandBack returns at once.
  ended_ = true;
  if (after_end_) after_end_();
}

void TranscriptDisplay::Write(const Screen& screen) {
  WriteTranscriptBytes(fd_, ScreenTranscript(screen), [this] { HandBack(); });
}

}  // namespace emecalc

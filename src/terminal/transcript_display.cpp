/*
 * Turns console screens into UTF-8 text and writes them to a descriptor, one before each clear and
 * the last at the end. ScreenTranscript builds the text and Write sends it. End and a failed write
 * both finish through HandBack, where ended_ lets the closing callback run only once.
 */
#include "terminal/transcript_display.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include "terminal/code_page_437.h"
#include "terminal/raw_write.h"
#include "terminal/write_failure.h"

namespace emecalc {
namespace {

using Row = std::array<Cell, kColumns>;

// Judged by the glyph alone, so a coloured space is blank too.
bool IsBlank(const Cell& cell) { return GlyphOf(cell.character) == U' '; }

// The number of cells up to the last one that shows something; 0 for a blank row.
std::size_t ShownLength(const Row& row) {
  std::size_t length = row.size();
  while (length > 0 && IsBlank(row[length - 1])) --length;
  return length;
}

}  // namespace

std::string ScreenTranscript(const Screen& screen) {
  // Only trailing blank rows go; one between texts stays as an empty line. A wholly blank screen
  // gives no text, not even the form feed.
  std::size_t rows = screen.size();
  while (rows > 0 && ShownLength(screen[rows - 1]) == 0) --rows;
  std::string text;
  if (rows == 0) return text;
  for (std::size_t r = 0; r < rows; ++r) {
    const Row& row = screen[r];
    std::size_t length = ShownLength(row);
    for (std::size_t c = 0; c < length; ++c) AppendUtf8(text, GlyphOf(row[c].character));
    text.push_back('\n');
  }
  text += "\f\n";
  return text;
}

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
  // Set before the callback, so a nested call returns at once.
  ended_ = true;
  if (after_end_) after_end_();
}

void TranscriptDisplay::Write(const Screen& screen) {
  if (WriteAll(fd_, ScreenTranscript(screen))) return;
  // Saved first, as the callback may change errno.
  const int error = errno;
  HandBack();
  EndOnWriteFailure(FailedOutput::Transcript, error);
}

}  // namespace emecalc

/*
 * Turns the raw bytes of a terminal descriptor into readings, each a key code or a character.
 * TakeWaitingBytes collects bytes in pending_, RestWaitMs tells whether their tail may still grow,
 * and Read removes one reading from the front. Both of the latter split the bytes with
 * FirstReading, which tries key sequences before characters. Read settles an unfinished tail at
 * once, so RestWaitMs has to give -1 first, or a key still arriving is broken up.
 */
#include "terminal/terminal_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <utility>

#include "terminal/terminal_keys.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

constexpr int kDefaultEscapeDelayMs = 25;

}  // namespace

TerminalKeys LearnTerminalKeys() {
  TerminalKeys keys;
  int code = 0;
  for (const NamedTerminalKey& named : TerminalKeyNames()) {
    const std::string sequence = Capability(named.capability.c_str());
    if (sequence.empty()) continue;
    // Codes count up from 1, and a capability the terminal lacks uses none.
    keys.sequences.Add(sequence, ++code);
    keys.codes.emplace(code, named.key);
  }
  for (const SequenceKey& alternate : CommonAlternateKeys()) {
    keys.sequences.Add(std::string(alternate.sequence), ++code);
    keys.codes.emplace(code, alternate.key);
  }
  return keys;
}

int EscapeDelayMs() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // Text with anything after the number, such as 50ms, falls back to the default; 0 is accepted
  // and means no wait.
  if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return kDefaultEscapeDelayMs;
  return static_cast<int>(value);
}

TerminalReader::TerminalReader(int fd, TerminalKeys keys, int escape_delay_ms)
    : fd_(fd),
      keys_(std::move(keys)),
      escape_delay_ms_(escape_delay_ms),
      multibyte_(MB_CUR_MAX > 1) {}

void TerminalReader::TakeWaitingBytes() {
  // Polling with no timeout before each read keeps the read from blocking once the bytes run out.
  while (!ended_) {
    pollfd input{fd_, POLLIN, 0};
    const int ready = poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;  // a signal: the loop takes it after this
    if (ready <= 0) return;
    char bytes[256];
    const ssize_t got = read(fd_, bytes, sizeof bytes);
    if (got > 0) {
      pending_.append(bytes, static_cast<std::size_t>(got));
      last_arrival_ = Clock::now();
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    ended_ = true;  // the end, or an error such as EIO: the terminal has gone
  }
}

int TerminalReader::RestWaitMs() const {
  if (ended_ || pending_.empty()) return -1;
  // Rounded up, so that 0.4 ms left gives a wait of 1 ms, not 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      last_arrival_ + std::chrono::milliseconds(escape_delay_ms_) - Clock::now());
  if (left.count() <= 0) return -1;
  std::string_view rest = pending_;
  // Steps over the complete readings to reach the tail: for an a and then Esc, the a is passed and
  // the Esc still waits.
  while (!rest.empty()) {
    const Step step = FirstReading(rest, false);
    if (step.length == 0) return static_cast<int>(left.count());
    rest.remove_prefix(step.length);
  }
  return -1;
}

std::optional<Reading> TerminalReader::Read() {
  if (pending_.empty()) return std::nullopt;
  const Step step = FirstReading(pending_, true);
  pending_.erase(0, step.length);
  return step.reading;
}

TerminalReader::Step TerminalReader::FirstReading(std::string_view bytes, bool settle) const {
  const KeySequences::Match match = keys_.sequences.Find(bytes);
  // Even a complete match is held back while a longer sequence could begin with it.
  if (match.may_grow && !settle) return {};
  if (match.length > 0) return {match.length, Reading{true, static_cast<char32_t>(match.code)}};
  return FirstCharacter(bytes, settle);
}

TerminalReader::Step TerminalReader::FirstCharacter(std::string_view bytes, bool settle) const {
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (!multibyte_) {
    const wint_t character = btowc(byte);
    return {1, Reading{false, character == WEOF ? kNoCharacter : static_cast<char32_t>(character)}};
  }
  // A character of several bytes may still be arriving: its rest gets the escape delay too.
  constexpr auto kIncomplete = static_cast<std::size_t>(-2);
  constexpr auto kInvalid = static_cast<std::size_t>(-1);
  wchar_t character = 0;
  // A fresh state each time, since an incomplete character stays in pending_ and is decoded again
  // from its first byte.
  std::mbstate_t state{};
  const std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
  if (length == kIncomplete && !settle) return {};
  // Only one byte is given up: in UTF-8, E2 41 reads as kNoCharacter and then A.
  if (length == kIncomplete || length == kInvalid) return {1, Reading{false, kNoCharacter}};
  // 0: the NUL character, one byte
  return {std::max<std::size_t>(length, 1), Reading{false, static_cast<char32_t>(character)}};
}

}  // namespace emecalc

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

using Clock = std::chrono::steady_clock;

}  // namespace

TerminalKeys LearnTerminalKeys() {
  TerminalKeys keys;
  int code = 0;
  for (const NamedTerminalKey& named : TerminalKeyNames()) {
    const std::string sequence = Capability(named.capability.c_str());
    if (sequence.empty()) continue;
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
  if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return kDefaultEscapeDelayMs;
  return static_cast<int>(value);
}

TerminalReader::TerminalReader(int fd, TerminalKeys keys, int escape_delay_ms)
    : fd_(fd),
      keys_(std::move(keys)),
      escape_delay_ms_(escape_delay_ms),
      multibyte_(MB_CUR_MAX > 1) {}

bool TerminalReader::ReadMore(int timeout_ms) {
  if (ended_) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd input{fd_, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const int ready = poll(&input, 1, std::max(0, static_cast<int>(left.count())));
    if (ready < 0 && errno == EINTR) continue;  // a signal: it is taken when the wait is over
    if (ready <= 0) return false;
    char bytes[256];
    const ssize_t got = read(fd_, bytes, sizeof bytes);
    if (got > 0) {
      pending_.append(bytes, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    ended_ = true;  // the end, or an error such as EIO: the terminal has gone
    return false;
  }
}

std::optional<Reading> TerminalReader::Read() {
  if (pending_.empty()) ReadMore(0);
  if (pending_.empty()) return std::nullopt;
  KeySequences::Match match = keys_.sequences.Find(pending_);
  while (match.may_grow && ReadMore(escape_delay_ms_)) match = keys_.sequences.Find(pending_);
  if (match.length > 0) {
    pending_.erase(0, match.length);
    return Reading{true, static_cast<char32_t>(match.code)};
  }
  return NextCharacter();
}

Reading TerminalReader::NextCharacter() {
  const auto byte = static_cast<unsigned char>(pending_[0]);
  if (!multibyte_) {
    pending_.erase(0, 1);
    const wint_t character = btowc(byte);
    return Reading{false, character == WEOF ? kNoCharacter : static_cast<char32_t>(character)};
  }
  // A character of several bytes may still be arriving: its rest gets the escape delay too.
  constexpr auto kIncomplete = static_cast<std::size_t>(-2);
  constexpr auto kInvalid = static_cast<std::size_t>(-1);
  wchar_t character = 0;
  std::mbstate_t state{};
  std::size_t length = std::mbrtowc(&character, pending_.data(), pending_.size(), &state);
  while (length == kIncomplete && ReadMore(escape_delay_ms_)) {
    state = {};
    length = std::mbrtowc(&character, pending_.data(), pending_.size(), &state);
  }
  if (length == kIncomplete || length == kInvalid) {
    pending_.erase(0, 1);
    return Reading{false, kNoCharacter};
  }
  pending_.erase(0, std::max<std::size_t>(length, 1));  // 0: the NUL character, one byte
  return Reading{false, static_cast<char32_t>(character)};
}

}  // namespace emecalc

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/escape_decoder.h"
#include "terminal/key_sequences.h"

namespace emecalc {

// The reading of a byte that is no character of the locale's set.
inline constexpr char32_t kNoCharacter = 0xFFFD;

// The key sequences of the loaded terminal description, then the common alternates that it
// lacks (CommonAlternateKeys), each with a code, and the PC key of each code.
struct TerminalKeys {
  KeySequences sequences;
  KeyCodes codes;
};
TerminalKeys LearnTerminalKeys();

// How long a key sequence that has begun waits for its next byte: ESCDELAY milliseconds when
// that holds a number, else 25.
int EscapeDelayMs();

// The keyboard of a terminal as readings, without any wait: the loop takes the bytes that are
// there (TakeWaitingBytes) and, once none of them may still be the start of a longer reading,
// reads them out: the terminal's key sequences, and the characters of the locale's set,
// decoded with the C library (mbrtowc, or btowc where the set has one byte a character).
// A key sequence or a character whose rest may still arrive waits up to the escape delay
// after the last byte, in the loop's own wait (RestWaitMs); after that it is read as it
// stands: a lone Esc is the Esc key.
class TerminalReader : public ReadingSource {
 public:
  TerminalReader(int fd, TerminalKeys keys, int escape_delay_ms);

  // Appends the bytes the descriptor holds now; notes its end or a read error.
  void TakeWaitingBytes();

  // The milliseconds left of the escape delay while the bytes taken end in a key sequence or
  // a character that their next byte may still make longer; -1 when they do not, or once
  // the delay is over or the descriptor has ended.
  int RestWaitMs() const;

  // The next reading of the bytes taken; the last one taken as it stands (see above).
  std::optional<Reading> Read() override;

  const KeyCodes& key_codes() const { return keys_.codes; }
  int fd() const { return fd_; }

  // True once the descriptor has given its end or a read error (EIO, say): the terminal has
  // gone away. What was read before still comes out of Read.
  bool ended() const { return ended_; }

 private:
  using Clock = std::chrono::steady_clock;

  // The length of the first reading of bytes, 0 when it may still grow (its rest has not
  // arrived), and the reading when it is complete or settle holds.
  struct Step {
    std::size_t length = 0;
    Reading reading;
  };
  Step FirstReading(std::string_view bytes, bool settle) const;
  Step FirstCharacter(std::string_view bytes, bool settle) const;

  int fd_;
  TerminalKeys keys_;
  int escape_delay_ms_;
  bool multibyte_;  // the locale's set has characters of more than one byte
  std::string pending_;
  Clock::time_point last_arrival_;
  bool ended_ = false;
};

}  // namespace emecalc

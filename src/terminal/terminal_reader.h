#pragma once

#include <optional>
#include <string>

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

// The keyboard of a terminal as readings: the bytes that are there, read without waiting; the
// terminal's key sequences, each waiting up to the escape delay for its next byte; and the
// characters of the locale's set, decoded with the C library (mbrtowc, or btowc where the set
// has one byte a character).
class TerminalReader : public ReadingSource {
 public:
  TerminalReader(int fd, TerminalKeys keys, int escape_delay_ms);

  std::optional<Reading> Read() override;

  const KeyCodes& key_codes() const { return keys_.codes; }
  int fd() const { return fd_; }

  // True once the descriptor has given its end or a read error (EIO, say): the terminal has
  // gone away. What was read before still comes out of Read.
  bool ended() const { return ended_; }

 private:
  // Appends what arrives within the timeout (0: only what is there); false when nothing did.
  bool ReadMore(int timeout_ms);
  Reading NextCharacter();

  int fd_;
  TerminalKeys keys_;
  int escape_delay_ms_;
  bool multibyte_;  // the locale's set has characters of more than one byte
  std::string pending_;
  bool ended_ = false;
};

}  // namespace emecalc

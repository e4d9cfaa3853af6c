#include "terminal/escape_decoder.h"

#include "terminal/terminal_keys.h"

namespace emecalc {
namespace {

constexpr char32_t kEscape = code::kEscape;

bool IsCharacter(const Reading& reading, char32_t character) {
  return !reading.is_key && reading.value == character;
}

// Parameter and intermediate bytes of a control sequence, and its final byte.
bool IsSequenceMiddle(const Reading& reading) {
  return !reading.is_key && reading.value >= 0x20 && reading.value <= 0x3F;
}
bool IsSequenceFinal(const Reading& reading) {
  return !reading.is_key && reading.value >= 0x40 && reading.value <= 0x7E;
}

// The readings of one call: those given back (taken, but belonging to what follows) come
// before new ones from the source.
struct Decoding {
  ReadingSource& source;
  const KeyCodes& codes;
  DecodedKeys& decoded;
  std::deque<Reading> given_back;

  std::optional<Reading> Next() {
    if (given_back.empty()) return source.Read();
    Reading reading = given_back.front();
    given_back.pop_front();
    return reading;
  }
  void GiveBack(const Reading& reading) { given_back.push_front(reading); }
  void Push(Key key) { decoded.keys.push_back(key); }
};

std::optional<Key> KeyOfCode(const KeyCodes& codes, char32_t code) {
  auto found = codes.find(static_cast<int>(code));
  if (found == codes.end()) return std::nullopt;
  return found->second;
}

void DecodeCharacter(Decoding& d, char32_t character) {
  if (auto key = KeyForTypedCharacter(character)) {
    d.Push(*key);
  } else {
    ++d.decoded.unshown_characters;
  }
}

// An Esc, then a character that begins none of the terminal's key sequences (the reader would
// have matched a whole one to its code): the Esc key, and the character decoded by
// itself, however soon it came. A terminal multiplexer holds an Esc back and sends it together
// with the next key, so that the two arrive as one; and Alt with a character, which terminals
// send so, has no meaning in the line editor beyond a beep.
void EscapeThenCharacter(Decoding& d, const Reading& next) {
  d.Push(CharacterKey(code::kEscape));
  d.GiveBack(next);
}

// The rest of a control sequence the terminal description does not know, from its parameter
// and intermediate bytes (0x20 to 0x3F) to its final byte (0x40 to 0x7E): dropped whole, not
// typed as text. A reading that can be neither ends the sequence and is decoded by itself.
void SkipSequenceRest(Decoding& d) {
  while (std::optional<Reading> reading = d.Next()) {
    if (IsSequenceMiddle(*reading)) continue;
    if (!IsSequenceFinal(*reading)) d.GiveBack(*reading);
    return;
  }
}

// After Esc O: a final byte, with parameters before it, makes a sequence the description does
// not know, dropped whole; anything else leaves Esc O as the Esc key and O, and the reading
// after it is decoded by itself.
void DecodeAfterEscapeO(Decoding& d, const Reading& letter_o) {
  std::optional<Reading> after = d.Next();
  if (after && (IsSequenceMiddle(*after) || IsSequenceFinal(*after))) {
    d.GiveBack(*after);
    SkipSequenceRest(d);
    return;
  }
  if (after) d.GiveBack(*after);
  EscapeThenCharacter(d, letter_o);
}

// An Esc with nothing behind it is the Esc key; Esc again is one Esc key more; an Esc right
// before a function key is Alt with that key, as terminals send it.
void DecodeAfterEscape(Decoding& d) {
  std::optional<Reading> next = d.Next();
  while (next && IsCharacter(*next, kEscape)) {
    d.Push(CharacterKey(code::kEscape));
    next = d.Next();
  }
  if (!next) {
    d.Push(CharacterKey(code::kEscape));
    return;
  }
  if (next->is_key) {
    if (auto key = KeyOfCode(d.codes, next->value)) {
      if (auto with_alt = WithAlt(*key)) {
        d.Push(*with_alt);
        return;
      }
    }
    d.Push(CharacterKey(code::kEscape));  // the key has no Alt form: Esc, then the key itself
    d.GiveBack(*next);
    return;
  }
  if (IsCharacter(*next, '[')) {
    SkipSequenceRest(d);
    return;
  }
  if (IsCharacter(*next, 'O')) {
    DecodeAfterEscapeO(d, *next);
    return;
  }
  EscapeThenCharacter(d, *next);
}

}  // namespace

bool DecodeWaitingReadings(ReadingSource& source, const KeyCodes& codes, DecodedKeys& decoded) {
  Decoding d{source, codes, decoded, {}};
  bool read_any = false;
  while (std::optional<Reading> reading = d.Next()) {
    read_any = true;
    if (reading->is_key) {
      if (auto key = KeyOfCode(codes, reading->value)) d.Push(*key);
    } else if (reading->value == kEscape) {
      DecodeAfterEscape(d);
    } else {
      DecodeCharacter(d, reading->value);
    }
  }
  return read_any;
}

}  // namespace emecalc

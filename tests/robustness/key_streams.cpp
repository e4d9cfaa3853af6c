/*
 * Builds random input from small generators that each return a string of bytes, wrapped into
 * pieces that a test later types, sends as keys or waits out. MakeKeyStream picks a piece maker
 * for the mix, which rolls a number from 0 to 99 and hands the work to one generator. All of them
 * draw from the same Random, so adding, removing or reordering a draw changes everything after it
 * for a given seed. Describe turns a finished stream back into text for a failure message.
 */
#include "key_streams.h"

#include <cstdio>
#include <string_view>

#include "pty_terminal.h"

namespace emecalc::robustness {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';

// Gives 1 to 20 characters from blank to tilde, never an empty string.
std::string Printable(Random& random) {
  std::string text;
  for (int n = random.Between(1, 20); n > 0; --n)
    text.push_back(static_cast<char>(random.Between(0x20, 0x7e)));
  return text;
}

// May return no digits at all, which is how NumberField comes to a bare sign, a lone point or an
// exponent letter with nothing after it.
std::string Digits(Random& random, int most) {
  std::string digits;
  for (int n = random.Between(0, most); n > 0; --n)
    digits.push_back(static_cast<char>('0' + random.Below(10)));
  return digits;
}

// Something shaped like a number field, right or wrong, mostly followed by Enter: signs, long
// digit runs, points, E and D exponents, the type suffixes and the &H and &O forms.
std::string NumberField(Random& random) {
  // The parts are appended in the order they are typed: a minus, 12, .5, E, a plus, 3 and Enter
  // make -12.5E+3 and a carriage return. Each part has its own chance, so an empty field is
  // possible too.
  std::string field;
  if (random.Percent(15)) field += std::string(static_cast<std::size_t>(random.Between(1, 3)), ' ');
  if (random.Percent(10)) {
    // Pick returns a reference into the temporary list, which lives only to the end of the
    // statement, so the value has to be copied out right here.
    field += random.Pick<std::string>({"&H", "&h", "&O", "&o", "&"});
    // The 24 characters are the hex digits in both cases plus X and Z, which belong to no number;
    // after an octal prefix most of the others are wrong as well.
    for (int n = random.Between(0, 9); n > 0; --n)
      field.push_back("0123456789ABCDEFabcdefXZ"[random.Below(24)]);
  } else {
    if (random.Percent(25)) field.push_back(random.Percent(70) ? '-' : '+');
    field += Digits(random, random.Percent(10) ? 40 : 4);
    if (random.Percent(40)) field += "." + Digits(random, 6);
    if (random.Percent(15)) {
      field.push_back("EeDd"[random.Below(4)]);
      if (random.Percent(50)) field.push_back(random.Percent(50) ? '-' : '+');
      // Seven digits allow an exponent like E9999999, far beyond the range of a double.
      field += Digits(random, random.Percent(10) ? 7 : 2);
    }
    if (random.Percent(8)) field.push_back("!#%&"[random.Below(4)]);
  }
  if (random.Percent(5)) field += random.Pick<std::string>({",", " x", "\t", "\"", "y"});
  // Without Enter the next piece carries on in the same entry.
  if (random.Percent(80)) field.push_back('\r');
  return field;
}

// Draws from 33 values: 0 to 31 stand for themselves and 32 for DEL, which lies apart from the
// other control codes. A Ctrl-C that is not allowed is drawn again, so the remaining codes stay
// equally likely.
std::string ControlCode(Random& random, bool allow_break) {
  for (;;) {
    const int code = random.Between(0, 32);
    const char byte = code == 32 ? '\x7f' : static_cast<char>(code);
    if (byte != kCtrlC || allow_break) return std::string(1, byte);
  }
}

// The keys of the emulator that the program reads, and the editing keys among them.
const std::vector<VTermKey>& EmulatorKeys() {
  // Built once, on the first call, by a lambda so that the twelve function keys can be appended in
  // a loop; the reference returned stays valid for later calls.
  static const std::vector<VTermKey> keys = [] {
    std::vector<VTermKey> all = {
        VTERM_KEY_ENTER,    VTERM_KEY_TAB,      VTERM_KEY_BACKSPACE, VTERM_KEY_ESCAPE,
        VTERM_KEY_UP,       VTERM_KEY_DOWN,     VTERM_KEY_LEFT,      VTERM_KEY_RIGHT,
        VTERM_KEY_INS,      VTERM_KEY_DEL,      VTERM_KEY_HOME,      VTERM_KEY_END,
        VTERM_KEY_PAGEUP,   VTERM_KEY_PAGEDOWN, VTERM_KEY_KP_0,      VTERM_KEY_KP_5,
        VTERM_KEY_KP_ENTER, VTERM_KEY_KP_MINUS, VTERM_KEY_KP_PERIOD, VTERM_KEY_KP_MULT,
    };
    for (int n = 1; n <= 12; ++n) all.push_back(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)));
    return all;
  }();
  return keys;
}

// Enter is not in this list; DialoguePiece gives it a share of its own.
const std::vector<VTermKey>& EditingKeys() {
  static const std::vector<VTermKey> keys = {VTERM_KEY_LEFT,      VTERM_KEY_RIGHT, VTERM_KEY_HOME,
                                             VTERM_KEY_END,       VTERM_KEY_INS,   VTERM_KEY_DEL,
                                             VTERM_KEY_BACKSPACE, VTERM_KEY_TAB};
  return keys;
}

VTermModifier SomeModifiers(Random& random) {
  if (random.Percent(60)) return VTERM_MOD_NONE;
  // The modifiers are bits, Shift 1, Alt 2 and Ctrl 4, so 5 is Shift with Ctrl.
  return static_cast<VTermModifier>(random.Between(1, 7));  // Shift, Alt, Ctrl in any mix
}

// Key sequences as xterm sends them, written out from its documented control sequences:
// cursor keys in normal and application mode, the editing keypad, F1 to F12, each of them
// with the modifier parameters 2 to 8, Shift-Tab and the keypad's Enter.
std::string XtermKeySequence(Random& random) {
  // The order matters: the first six letters end the cursor keys, Home and End, the last four F1
  // to F4. A draw below 6 leaves out the function keys, which without modifiers come in the ESC O
  // form.
  static constexpr std::string_view kLetterFinals = "ABCDHFPQRS";
  // 1 to 6 are the editing keypad and the rest F5 to F12; xterm's numbering skips 16 and 22.
  static const std::vector<int> kTildeNumbers = {1, 2, 3, 4, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24};
  const std::string csi = {kEscape, '['};
  const std::string ss3 = {kEscape, 'O'};
  switch (random.Below(7)) {
    case 0:
      return csi + kLetterFinals[static_cast<std::size_t>(random.Below(6))];
    case 1:
      return ss3 + kLetterFinals[static_cast<std::size_t>(random.Below(10))];
    case 2:
      // The parameter is 1 plus the modifier bits: Ctrl is 4, so Ctrl-Up is ESC [1;5A.
      return csi + "1;" + std::to_string(random.Between(2, 8)) +
             kLetterFinals[static_cast<std::size_t>(random.Below(10))];
    case 3:
      return csi + std::to_string(random.Pick(kTildeNumbers)) + "~";
    case 4:
      return csi + std::to_string(random.Pick<int>({2, 3, 5, 6, 15, 17, 18, 23, 24})) + ";" +
             std::to_string(random.Between(2, 8)) + "~";
    case 5:
      return random.Percent(50) ? csi + "Z" : ss3 + "M";
    default:  // Alt with a character
      return std::string(1, kEscape) + static_cast<char>(random.Between(0x20, 0x7e));
  }
}

// What no key sends: a lone Esc, Esc before any byte, control sequences with odd parameters,
// intermediates or no final byte, very long ones, string sequences (OSC, DCS), mouse and
// focus reports, a bracketed paste.
std::string BrokenEscape(Random& random) {
  std::string esc(1, kEscape);
  switch (random.Below(9)) {
    case 0:
      // Nothing marks the end of a lone Esc, so a reader may join it with the first bytes of the
      // next piece.
      return esc;
    case 1:
      return esc + static_cast<char>(random.Between(0, 0x7f));
    case 2: {
      std::string sequence = esc + "[";
      // These sixteen characters are the parameter bytes 0x30 to 0x3F, here in any number and
      // order, sensible or not.
      for (int n = random.Between(0, 12); n > 0; --n)
        sequence.push_back("0123456789;:<=>?"[random.Below(16)]);
      if (random.Percent(20)) sequence.push_back(static_cast<char>(random.Between(0x20, 0x2f)));
      // One time in five the final byte is missing, and the sequence stays open into the next
      // piece: a y typed after it would then end the sequence instead of being an answer.
      if (random.Percent(80)) sequence.push_back(static_cast<char>(random.Between(0x40, 0x7e)));
      return sequence;
    }
    case 3:
      // Even 50 nines overflow a 64-bit integer, and 300 test whatever holds the sequence while it
      // is read.
      return esc + "[" + std::string(static_cast<std::size_t>(random.Between(50, 300)), '9') + "~";
    case 4: {
      std::string sequence =
          esc + "]" + std::to_string(random.Below(120)) + ";" + Printable(random);
      // The string ends with BEL or with ESC and a backslash, or in three cases of ten not at all.
      if (random.Percent(70)) sequence += random.Percent(50) ? std::string("\x07") : esc + "\\";
      return sequence;
    }
    case 5:
      return esc + "P" + Printable(random) + esc + "\\";
    case 6: {
      std::string report = esc + "[M";
      // The old mouse report carries three raw bytes after its M. A reader that takes the M as the
      // end of the sequence sees them as typed text, and those above 0x7F are not whole UTF-8
      // characters.
      for (int n = 0; n < 3; ++n) report.push_back(static_cast<char>(random.Between(0x20, 0xff)));
      return report;
    }
    case 7:
      // The newer mouse report is all digits, with M for a press and m for a release; positions up
      // to 300 may lie outside the screen.
      return esc + "[<" + std::to_string(random.Below(64)) + ";" +
             std::to_string(random.Between(1, 300)) + ";" + std::to_string(random.Between(1, 300)) +
             (random.Percent(50) ? "M" : "m");
    default:
      return random.Percent(50) ? esc + "[200~" + Printable(random) + esc + "[201~"
                                : esc + (random.Percent(50) ? "[I" : "[O");
  }
}

// A character beyond ASCII: Latin-1, box drawing and Greek (which the PC character set has),
// the euro sign, CJK and emoji (which it has not), combining and zero-width characters; or a
// broken encoding: a lone continuation byte, a cut-off sequence, an overlong form, an encoded
// surrogate, bytes that never occur in UTF-8.
std::string Utf8Character(Random& random) {
  std::string text;
  switch (random.Below(10)) {
    case 0:
      e2e::AppendUtf8(text, static_cast<std::uint32_t>(random.Between(0xA0, 0xFF)));
      break;
    case 1:
      e2e::AppendUtf8(text, static_cast<std::uint32_t>(random.Between(0x2500, 0x25A0)));
      break;
    case 2:
      e2e::AppendUtf8(text, static_cast<std::uint32_t>(random.Between(0x391, 0x3C9)));
      break;
    case 3:
      e2e::AppendUtf8(text,
                      random.Pick<std::uint32_t>({0x20AC, 0x4E2D, 0x1F600, 0xFFFD, 0x10FFFF}));
      break;
    case 4:
      e2e::AppendUtf8(text, random.Pick<std::uint32_t>({0x301, 0x200B, 0x200D, 0xFEFF, 0x85}));
      break;
    case 5:
      e2e::AppendUtf8(text, static_cast<std::uint32_t>(random.Between(0x80, 0x10FFFF)));
      // A three-byte form led by 0xED is U+D000 to U+DFFF, which takes in the surrogates; it is
      // replaced by U+FFFD to keep this case to valid characters. The encoded surrogate has its
      // place among the broken forms below.
      if (text.size() == 3 && static_cast<unsigned char>(text[0]) == 0xED) text = "\xEF\xBF\xBD";
      break;
    case 6:
      text.push_back(static_cast<char>(random.Between(0x80, 0xBF)));
      break;
    case 7:
      // Each is the start of a real character without its last byte: E2 82 lacks the AC of the
      // euro sign.
      text = random.Pick<std::string>({"\xE2\x82", "\xF0\x9F\x98", "\xC3", "\xE4\xB8"});
      break;
    case 8:
      text = random.Pick<std::string>({"\xC0\x80", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF8\x88\x80"});
      break;
    default:
      text.push_back(static_cast<char>(random.Pick<int>({0xFE, 0xFF, 0xF5, 0xC1})));
      break;
  }
  return text;
}

// Many bytes of every kind at once, as a paste or a stuck key would give.
std::string Burst(Random& random, bool allow_break) {
  std::string burst;
  const auto size = static_cast<std::size_t>(random.Between(100, 800));
  // The size is a lower bound: the last part is added whole and may run past it. A number field
  // can be empty, which only costs another round.
  while (burst.size() < size) {
    switch (random.Below(6)) {
      case 0:
        burst += Printable(random);
        break;
      case 1:
        burst += NumberField(random);
        break;
      case 2:
        burst += ControlCode(random, allow_break);
        break;
      case 3:
        burst += XtermKeySequence(random);
        break;
      case 4:
        burst += BrokenEscape(random);
        break;
      default:
        burst += Utf8Character(random);
        break;
    }
  }
  return burst;
}

StreamPiece Bytes(std::string bytes) {
  StreamPiece piece;
  piece.bytes = std::move(bytes);
  return piece;
}

StreamPiece Pause(int milliseconds) {
  StreamPiece piece;
  piece.kind = StreamPiece::Kind::Pause;
  piece.pause_ms = milliseconds;
  return piece;
}

// For redirected input no emulator stands between, so a random xterm sequence takes the place of
// the key passed in, which is then ignored.
StreamPiece EmulatorKey(Random& random, VTermKey key, bool bytes_only) {
  if (bytes_only) return Bytes(XtermKeySequence(random));
  StreamPiece piece;
  piece.kind = StreamPiece::Kind::Key;
  piece.key = key;
  piece.modifiers = SomeModifiers(random);
  return piece;
}

StreamPiece AnyPiece(Random& random, bool allow_break, bool bytes_only) {
  // The limits are cumulative: a roll of 35 is past 30 but below 42 and gives a control code, so
  // that kind has 42 - 30 = 12 chances in 100. Moving one limit changes the shares on both sides
  // of it.
  const int roll = random.Below(100);
  if (roll < 14) return Bytes(Printable(random));
  if (roll < 30) return Bytes(NumberField(random));
  if (roll < 42) return Bytes(ControlCode(random, allow_break));
  if (roll < 54) return EmulatorKey(random, random.Pick(EmulatorKeys()), bytes_only);
  if (roll < 63) return Bytes(XtermKeySequence(random));
  if (roll < 72) return Bytes(BrokenEscape(random));
  if (roll < 82) return Bytes(Utf8Character(random));
  if (roll < 86) return Bytes(Burst(random, allow_break));
  if (roll < 89) return Bytes("\r");
  return Pause(random.Between(0, 30));
}

StreamPiece DialoguePiece(Random& random, bool bytes_only) {
  const int roll = random.Below(100);
  if (roll < 40) return Bytes(NumberField(random));
  if (roll < 58) return EmulatorKey(random, random.Pick(EditingKeys()), bytes_only);
  if (roll < 64) return Bytes("\r");
  if (roll < 82)
    return Bytes(random.Pick<std::string>({"y\r", "Y\r", " y \r", "\"y\"\r", "yes\r"}));
  if (roll < 86) return Bytes(Printable(random));
  // Ctrl-C is not among these eight bytes, so this choice does not break off the dialogue.
  if (roll < 88) return Bytes(std::string(1, "\x14\x12\x05\x15\x0b\x0e\x02\x06"[random.Below(8)]));
  if (roll < 90) {
    // Between 5 and 40 fields go out as one piece, so answers are typed ahead of questions not yet
    // asked.
    std::string many;
    for (int n = random.Between(5, 40); n > 0; --n) many += NumberField(random);
    return Bytes(many);
  }
  return Pause(random.Between(0, 30));
}

}  // namespace

// Makes exactly the number of pieces asked for, each drawn on its own. The number must not be
// negative, as reserve would take it for a huge size. The caller's Random moves on with the
// stream, so later draws from it depend on the stream made here.
std::vector<StreamPiece> MakeKeyStream(Random& random, StreamMix mix, int pieces, bool bytes_only) {
  std::vector<StreamPiece> stream;
  stream.reserve(static_cast<std::size_t>(pieces));
  for (int n = 0; n < pieces; ++n) {
    switch (mix) {
      case StreamMix::Anything:
        stream.push_back(AnyPiece(random, true, bytes_only));
        break;
      case StreamMix::NoBreak:
        stream.push_back(AnyPiece(random, false, bytes_only));
        break;
      case StreamMix::Dialogue:
        stream.push_back(DialoguePiece(random, bytes_only));
        break;
    }
  }
  return stream;
}

std::string Describe(const std::vector<StreamPiece>& stream) {
  std::string text;
  for (const StreamPiece& piece : stream) {
    switch (piece.kind) {
      case StreamPiece::Kind::Bytes:
        for (char c : piece.bytes) {
          // Where char is signed, byte 0xE2 would be -30 and print as FFFFFFE2; the conversion
          // keeps it at two digits.
          const auto byte = static_cast<unsigned char>(c);
          // The backslash is escaped too, as \x5C, so that a backslash in the text always starts
          // an escape.
          if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text.push_back(c);
          } else {
            // An escape takes four characters and the closing null, so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
          }
        }
        break;
      case StreamPiece::Kind::Key:
        text += "<key " + std::to_string(static_cast<int>(piece.key)) + " mod " +
                std::to_string(static_cast<int>(piece.modifiers)) + ">";
        break;
      case StreamPiece::Kind::Pause:
        text += "<pause " + std::to_string(piece.pause_ms) + " ms>";
        break;
    }
  }
  return text;
}

}  // namespace emecalc::robustness

/*
 * Walks a text once by recursive descent, with one cursor, at_, that the grammar methods share and
 * that only moves forward. Each of these methods takes its own piece at the cursor and returns
 * false at the first mismatch, and that false passes straight up to ParseObject, which then
 * returns nothing. Object and Array call Value for their contents, and Value calls them back for
 * nested ones. Blanks are skipped by ParseObject, Object and Array, so Value, String and Number
 * must start right at their first character.
 */
#pragma once

// A strict reader of one JSON text (RFC 8259): nothing but the grammar is taken — no trailing
// commas, no leading zeros or lone points in numbers, no control characters or invalid UTF-8
// in strings, nothing after the value but blanks. It keeps the members of a top-level object,
// each value as its JSON text (strings unescaped), for the tests to look at.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace emecalc {

struct JsonMember {
  std::string name;
  bool is_string = false;
  std::string value;  // a string's contents, or the text of any other value
};

// A reader serves one text: only ParseObject can make it, and after a failure the cursor stays
// where it stopped.
class StrictJson {
 public:
  // The members of the object that is the whole text, in order; nothing when the text is not
  // strict JSON or not an object.
  static std::optional<std::vector<JsonMember>> ParseObject(std::string_view text) {
    StrictJson reader(text);
    std::vector<JsonMember> members;
    reader.SkipBlanks();
    if (!reader.Object(&members)) return std::nullopt;
    reader.SkipBlanks();
    // Text left after the closing brace, as in "{} x", makes the whole parse fail.
    if (reader.at_ != text.size()) return std::nullopt;
    return members;
  }

 private:
  explicit StrictJson(std::string_view text) : text_(text) {}

  bool More() const { return at_ < text_.size(); }
  // The '\0' at the end looks the same as a zero byte in the text, which is why Take and the
  // scanning loops also ask More.
  char Peek() const { return More() ? text_[at_] : '\0'; }
  bool Take(char c) {
    if (Peek() != c || !More()) return false;
    ++at_;
    return true;
  }
  void SkipBlanks() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }

  // A null members checks a nested object without keeping its members. Repeated names are not
  // merged: each gets its own entry.
  bool Object(std::vector<JsonMember>* members) {
    if (!Take('{')) return false;
    SkipBlanks();
    if (Take('}')) return true;
    for (;;) {
      SkipBlanks();
      JsonMember member;
      if (!String(&member.name)) return false;
      SkipBlanks();
      if (!Take(':')) return false;
      SkipBlanks();
      if (!Value(&member)) return false;
      if (members != nullptr) members->push_back(std::move(member));
      SkipBlanks();
      if (Take('}')) return true;
      // After a comma the loop demands another name, so {"a":1,} fails in String at the brace.
      if (!Take(',')) return false;
    }
  }

  bool Array() {
    if (!Take('[')) return false;
    SkipBlanks();
    if (Take(']')) return true;
    for (;;) {
      SkipBlanks();
      JsonMember ignored;
      if (!Value(&ignored)) return false;
      SkipBlanks();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  // Fills in the value but not the name. A string is stored unescaped, while anything else is cut
  // from the text between start and the cursor, inner blanks included: [1, 2] stays "[1, 2]".
  bool Value(JsonMember* member) {
    const std::size_t start = at_;
    bool ok = false;
    switch (Peek()) {
      case '"':
        member->is_string = true;
        return String(&member->value);
      case '{':
        ok = Object(nullptr);
        break;
      case '[':
        ok = Array();
        break;
      case 't':
        ok = Word("true");
        break;
      case 'f':
        ok = Word("false");
        break;
      case 'n':
        ok = Word("null");
        break;
      default:
        ok = Number();
    }
    if (ok) member->value = std::string(text_.substr(start, at_ - start));
    return ok;
  }

  // Looks at the word's letters alone. In "truex" it takes "true", and the x then fails in the
  // caller, which expects a comma or a closing bracket.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // False when there is no digit at the cursor, which is how "-", "1." and "1e" fail in Number.
  bool Digits() {
    const std::size_t start = at_;
    while (Peek() >= '0' && Peek() <= '9' && More()) ++at_;
    return at_ > start;
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  bool Number() {
    Take('-');
    if (Take('0')) {
      // A leading zero must stand alone: "0.5" goes on to the fraction, "01" ends here.
      if (Peek() >= '0' && Peek() <= '9') return false;
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Appends the contents to out, which may hold part of the string when the result is false.
  bool String(std::string* out) {
    if (!Take('"')) return false;
    for (;;) {
      if (!More()) return false;
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      // The comparison needs the unsigned byte, since bytes from 0x80 up could be negative as
      // plain char.
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        const char e = Peek();
        if (!More()) return false;
        ++at_;
        switch (e) {
          case '"':
          case '\\':
          case '/':
            *out += e;
            break;
          case 'b':
            *out += '\b';
            break;
          case 'f':
            *out += '\f';
            break;
          case 'n':
            *out += '\n';
            break;
          case 'r':
            *out += '\r';
            break;
          case 't':
            *out += '\t';
            break;
          case 'u': {
            // Four hex digits give at most 0xFFFF, so AppendUtf8 needs no form longer than three
            // bytes.
            unsigned code = 0;
            for (int i = 0; i < 4; ++i) {
              const int digit = HexDigit(Peek());
              if (digit < 0 || !More()) return false;
              code = code * 16 + static_cast<unsigned>(digit);
              ++at_;
            }
            AppendUtf8(code, out);
            break;
          }
          default:
            return false;
        }
        continue;
      }
      if (!Utf8Sequence(out)) return false;
    }
  }

  // Packs the code six bits at a time: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
  static void AppendUtf8(unsigned code, std::string* out) {
    if (code < 0x80) {
      *out += static_cast<char>(code);
    } else if (code < 0x800) {
      *out += static_cast<char>(0xC0 | (code >> 6));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out += static_cast<char>(0xE0 | (code >> 12));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // One character of UTF-8, well formed: no overlong form, no surrogate, nothing above U+10FFFF.
  bool Utf8Sequence(std::string* out) {
    const auto c = static_cast<unsigned char>(text_[at_]);
    std::size_t length = 1;
    if (c >= 0x80) {
      // Lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms of
      // ASCII.
      if (c >= 0xC2 && c <= 0xDF)
        length = 2;
      else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
      else if (c >= 0xF0 && c <= 0xF4)
        length = 4;
      else
        return false;
      // Must come before the loop, which reads up to length - 1 bytes past the cursor.
      if (at_ + length > text_.size()) return false;
      for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text_[at_ + k]) & 0xC0) != 0x80) return false;
      const auto second = static_cast<unsigned char>(text_[at_ + 1]);
      // The second byte decides these cases: E0 9F BF would be U+07FF, which fits in two bytes, ED
      // A0 80 is U+D800, and F4 90 80 80 is U+110000.
      if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) ||
          (c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90))
        return false;
    }
    out->append(text_.substr(at_, length));
    at_ += length;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace emecalc

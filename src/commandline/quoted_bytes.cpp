/*
 * Makes arbitrary bytes printable: well-formed UTF-8 passes unchanged, while control characters
 * and malformed bytes become octal escapes. QuotedBytes walks the text by the length
 * Utf8SequenceLength reports, where 0 marks a malformed start.
 */
#include "commandline/quoted_bytes.h"

namespace emecalc {
namespace {

// Writes three digits even for small values, so byte 0x1B gives \033.
void AppendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6U));
  out += static_cast<char>('0' + ((byte >> 3U) & 7U));
  out += static_cast<char>('0' + (byte & 7U));
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and F5 upward would exceed U+10FFFF.
  const std::size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                             : first >= 0xE0 && first <= 0xEF ? 3
                             : first >= 0xF0 && first <= 0xF4 ? 4
                                                              : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0U) != 0x80U) return 0;
  if (length >= 3) {
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // In order: overlong three-byte forms, surrogates, overlong four-byte forms, and values above
    // U+10FFFF.
    if ((first == 0xE0 && second < 0xA0) || (first == 0xED && second >= 0xA0) ||
        (first == 0xF0 && second < 0x90) || (first == 0xF4 && second >= 0x90))
      return 0;
  }
  return length;
}

std::string QuotedBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8SequenceLength(text, i);
    // C2 80 to C2 9F are the C1 controls.
    const bool control =
        c < 0x20 || c == 0x7F ||
        (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (length == 0 || control) {
      // A malformed byte is escaped alone and scanning resumes at the next one, so a valid
      // character after it survives. A C1 control such as C2 85 is escaped whole, as \302\205.
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < bytes; ++k)
        AppendOctal(out, static_cast<unsigned char>(text[i + k]));
      i += bytes;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace emecalc

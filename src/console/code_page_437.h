#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace emecalc {

// The glyph the PC text screen shows for a character code, as a Unicode code point: the
// control codes as their symbols (1 is U+263A, 127 is U+2302), 128 to 255 as code page 437
// has them. Code 0 shows as a blank.
char32_t GlyphOf(std::uint8_t code);

// The character code of a typed Unicode character that is not ASCII: its code page 437 code
// from 128 to 255, or nothing when the code page has no such character.
std::optional<std::uint8_t> CodeOfTypedCharacter(char32_t character);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& text, char32_t code_point);

}  // namespace emecalc

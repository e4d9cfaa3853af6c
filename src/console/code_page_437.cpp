#include "console/code_page_437.h"

#include <string_view>

namespace emecalc {
namespace {

// The screen's glyphs, 32 codes to a line. Code 0 is a blank; 1 to 31 and 127 are the
// symbols the PC shows for the control codes; 128 to 255 are code page 437.
constexpr std::u32string_view kGlyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

static_assert(kGlyphs.size() == 256);

}  // namespace

char32_t GlyphOf(std::uint8_t code) { return kGlyphs[code]; }

std::optional<std::uint8_t> CodeOfTypedCharacter(char32_t character) {
  // Only the upper half: a typed symbol of a control code would otherwise act as that key.
  for (std::size_t code = 128; code < kGlyphs.size(); ++code)
    if (kGlyphs[code] == character) return static_cast<std::uint8_t>(code);
  return std::nullopt;
}

void AppendUtf8(std::string& text, char32_t code_point) {
  auto put = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

}  // namespace emecalc

#include "terminal/cell_glyphs.h"

#include <cctype>
#include <climits>
#include <cwchar>
#include <string_view>
#include <utility>

#include "console/code_page_437.h"

namespace emecalc {
namespace {

// A plain ASCII stand-in for each glyph, 32 codes to a line: the control symbols, ASCII
// itself, then code page 437 (accented letters without their accents, box drawing as + - |
// and =, shades and blocks as #, Greek and mathematical signs by their nearest letter or sign).
constexpr std::string_view kStandIns =
    " oov****#o#o+dd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";

static_assert(kStandIns.size() == 256);

// The glyphs that the VT100 line-drawing set has, or has something close to, with its letter
// for each: the double lines as the single ones, the arrow heads as arrows, every block as
// the solid block.
constexpr std::pair<char32_t, char> kLineDrawing[] = {
    {U'♦', '`'}, {U'░', 'a'}, {U'▒', 'a'}, {U'▓', 'a'}, {U'°', 'f'}, {U'±', 'g'}, {U'┘', 'j'},
    {U'╝', 'j'}, {U'╜', 'j'}, {U'╛', 'j'}, {U'┐', 'k'}, {U'╗', 'k'}, {U'╖', 'k'}, {U'╕', 'k'},
    {U'┌', 'l'}, {U'╔', 'l'}, {U'╓', 'l'}, {U'╒', 'l'}, {U'└', 'm'}, {U'╚', 'm'}, {U'╙', 'm'},
    {U'╘', 'm'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╫', 'n'}, {U'╪', 'n'}, {U'─', 'q'}, {U'═', 'q'},
    {U'├', 't'}, {U'╠', 't'}, {U'╟', 't'}, {U'╞', 't'}, {U'┤', 'u'}, {U'╣', 'u'}, {U'╢', 'u'},
    {U'╡', 'u'}, {U'┴', 'v'}, {U'╩', 'v'}, {U'╨', 'v'}, {U'╧', 'v'}, {U'┬', 'w'}, {U'╦', 'w'},
    {U'╥', 'w'}, {U'╤', 'w'}, {U'│', 'x'}, {U'║', 'x'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'},
    {U'£', '}'}, {U'·', '~'}, {U'∙', '~'}, {U'•', '~'}, {U'█', '0'}, {U'▄', '0'}, {U'▌', '0'},
    {U'▐', '0'}, {U'▀', '0'}, {U'■', '0'}, {U'→', '+'}, {U'►', '+'}, {U'←', ','}, {U'◄', ','},
    {U'↑', '-'}, {U'▲', '-'}, {U'↓', '.'}, {U'▼', '.'},
};

bool IsControlOutsideUtf8(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0);
}

// The glyph in the locale's multibyte form, or nothing when the set lacks it or its bytes
// would hold a control.
std::optional<std::string> InLocale(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  if (length == static_cast<std::size_t>(-1) || length == 0) return std::nullopt;
  std::string text(bytes, length);
  for (char byte : text)
    if (IsControlOutsideUtf8(static_cast<unsigned char>(byte))) return std::nullopt;
  return text;
}

// The terminal's character for a line-drawing letter, when its acsc has one that is printable
// ASCII (a byte above it would be read in the locale's set, not the line-drawing one).
std::optional<char> LineDrawingCharacter(char32_t glyph, std::string_view line_drawing) {
  for (const auto& [drawn, letter] : kLineDrawing) {
    if (drawn != glyph) continue;
    for (std::size_t at = 0; at + 1 < line_drawing.size(); at += 2) {
      const auto terminal = static_cast<unsigned char>(line_drawing[at + 1]);
      if (line_drawing[at] == letter && terminal >= 0x20 && terminal < 0x7F)
        return static_cast<char>(terminal);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool IsUtf8CharacterSet(std::string_view codeset) {
  std::string letters;
  for (char c : codeset)
    if (c != '-' && c != '_')
      letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return letters == "utf8";
}

CellGlyphs GlyphsForLocale(bool utf8, std::string_view line_drawing) {
  CellGlyphs glyphs;
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(code));
    CellGlyph& cell = glyphs[code];
    if (utf8) {
      AppendUtf8(cell.bytes, glyph);
    } else if (auto bytes = InLocale(glyph)) {
      cell.bytes = *bytes;
    } else if (auto drawn = LineDrawingCharacter(glyph, line_drawing)) {
      cell.bytes = std::string(1, *drawn);
      cell.alternate = true;
    } else {
      cell.bytes = std::string(1, kStandIns[code]);
    }
  }
  return glyphs;
}

}  // namespace emecalc

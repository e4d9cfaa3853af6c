#pragma once

#include <array>
#include <string>
#include <string_view>

namespace emecalc {

// What the terminal is sent for one character code of the screen.
struct CellGlyph {
  std::string bytes;       // in the locale's character set, or a letter of the line-drawing set
  bool alternate = false;  // bytes are for the terminal's line-drawing set (terminfo's acsc)
};

using CellGlyphs = std::array<CellGlyph, 256>;

// True when the locale's character set (nl_langinfo(CODESET)) is UTF-8, whichever way the C
// library spells it: "UTF-8" (glibc, musl), "utf8", "UTF8" (some BSDs and macOS locales).
bool IsUtf8CharacterSet(std::string_view codeset);

// The bytes of every screen glyph in the character set of the current locale (LC_CTYPE).
// In UTF-8 each glyph is itself. In any other set a glyph the set lacks becomes a close
// substitute: the terminal's line-drawing character through line_drawing (terminfo's acsc,
// pairs of a VT100 line-drawing letter and the terminal's character for it) where it has
// one, else a plain ASCII stand-in. No glyph ever holds a byte that is a control in the set
// (0-31, 127 and, outside UTF-8, 128-159).
CellGlyphs GlyphsForLocale(bool utf8, std::string_view line_drawing);

}  // namespace emecalc

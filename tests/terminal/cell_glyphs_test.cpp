#include "terminal/cell_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace emecalc {
namespace {

TEST(CharacterSet, UtfEightIsKnownWhicheverWayTheCLibrarySpellsIt) {
  struct Case {
    const char* codeset;
    bool utf8;
  };
  const Case cases[] = {
      {"UTF-8", true},       {"utf-8", true},           {"UTF8", true},      {"utf8", true},
      {"ISO-8859-1", false}, {"ANSI_X3.4-1968", false}, {"US-ASCII", false}, {"KOI8-R", false},
      {"", false},           {"UTF-16", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8CharacterSet(c.codeset), c.utf8) << c.codeset;
}

// The C locale's character set is ASCII: every glyph goes out as one printable ASCII byte.
class GlyphsInTheCLocale : public testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(GlyphsInTheCLocale, NoByteIsAControlOrAboveAscii) {
  const CellGlyphs glyphs = GlyphsForLocale(false, "");
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    ASSERT_EQ(glyphs[code].bytes.size(), 1u) << "code " << code;
    const auto byte = static_cast<unsigned char>(glyphs[code].bytes[0]);
    EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "code " << code;
    EXPECT_FALSE(glyphs[code].alternate) << "code " << code;
  }
}

TEST_F(GlyphsInTheCLocale, SubstitutesAreCloseToTheGlyph) {
  // Codes, glyphs and stand-ins from the code page 437 chart.
  struct Case {
    const char* without_line_drawing;
    const char* with_xterm_line_drawing;
    int code;
    bool alternate;
  };
  const Case cases[] = {
      {"A", "A", 'A', false}, {"e", "e", 130, false},  // é
      {"-", "q", 196, true},  {"=", "q", 205, true},   // ─ ═
      {"|", "x", 179, true},  {"+", "l", 218, true},   // │ ┌
      {"#", "a", 177, true},  {"+", "g", 241, true},   // ▒ ±
      {"<", "<", 17, false},  {"^", "^", 24, false},   // ◄ ↑ (no arrows in xterm's set)
      {" ", " ", 0, false},   {" ", " ", 255, false},  // blank, no-break space
  };
  // xterm's acsc: the VT100 letters it maps to themselves.
  const std::string xterm = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  const CellGlyphs plain = GlyphsForLocale(false, "");
  const CellGlyphs drawn = GlyphsForLocale(false, xterm);
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    EXPECT_EQ(plain[static_cast<std::size_t>(c.code)].bytes, c.without_line_drawing);
    EXPECT_EQ(drawn[static_cast<std::size_t>(c.code)].bytes, c.with_xterm_line_drawing);
    EXPECT_EQ(drawn[static_cast<std::size_t>(c.code)].alternate, c.alternate);
  }
}

TEST_F(GlyphsInTheCLocale, LineDrawingCharactersAboveAsciiAreNotUsed) {
  // The Linux console's acsc maps the block to a byte of its own font (0xDB).
  const CellGlyphs glyphs = GlyphsForLocale(false, "0\xdbqq");
  EXPECT_EQ(glyphs[219].bytes, "#");  // █
  EXPECT_FALSE(glyphs[219].alternate);
  EXPECT_TRUE(glyphs[196].alternate);  // ─
}

TEST(GlyphsInUtfEight, AreTheGlyphsThemselves) {
  const CellGlyphs glyphs = GlyphsForLocale(true, "qqxx");
  EXPECT_EQ(glyphs[1].bytes, "☺");
  EXPECT_EQ(glyphs[130].bytes, "é");
  EXPECT_EQ(glyphs[196].bytes, "─");
  EXPECT_FALSE(glyphs[196].alternate);
}

}  // namespace
}  // namespace emecalc

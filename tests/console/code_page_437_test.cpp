/*
 * Checks the mapping between the one-byte codes of code page 437 and Unicode in both directions,
 * and the writing of code points as UTF-8. The upper half is compared with iconv; the lower half
 * is checked against ASCII and pairs written by hand. A last pass over the codes 1 to 255 demands
 * a different visible glyph for each.
 */
#include "console/code_page_437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <set>

namespace emecalc {
namespace {

// The C library's own code page 437 table, an independent source for the upper half.
char32_t LibraryGlyph(std::uint8_t code) {
  // Naming the byte order keeps iconv from writing a byte order mark first, which would fill the
  // four bytes of out.
  iconv_t convert = iconv_open("UTF-32LE", "CP437");
  EXPECT_NE(reinterpret_cast<std::intptr_t>(convert), -1);
  char in[1] = {static_cast<char>(code)};
  unsigned char out[4] = {};
  char* in_at = in;
  char* out_at = reinterpret_cast<char*>(out);
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  iconv(convert, &in_at, &in_left, &out_at, &out_left);
  iconv_close(convert);
  // The lowest byte comes first: code 219 arrives as 88 25 00 00 and gives 2588 hex.
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(CodePage437, UpperHalfMatchesTheLibrarysTable) {
  for (int code = 128; code < 256; ++code) {
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(code)),
              LibraryGlyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
}

TEST(CodePage437, PrintableAsciiIsItself) {
  for (int code = 32; code < 127; ++code)
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(code)), static_cast<char32_t>(code));
}

TEST(CodePage437, ControlCodesShowAsTheirSymbols) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {4, U'\u2666'},
      {7, U'\u2022'},   {8, U'\u25D8'},   {9, U'\u25CB'},   {10, U'\u25D9'},  {13, U'\u266A'},
      {15, U'\u263C'},  {16, U'\u25BA'},  {17, U'\u25C4'},  {19, U'\u203C'},  {20, U'\u00B6'},
      {22, U'\u25AC'},  {24, U'\u2191'},  {26, U'\u2192'},  {27, U'\u2190'},  {31, U'\u25BC'},
      {127, U'\u2302'}, {130, U'\u00E9'}, {219, U'\u2588'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphOf(c.code), c.glyph) << "code " << int{c.code};
}

TEST(CodePage437, EveryCodeButZeroHasItsOwnVisibleGlyph) {
  std::set<char32_t> glyphs;
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(code));
    // The ranges shut out are the control characters of Unicode, which a terminal may act on
    // instead of drawing.
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << code;
    glyphs.insert(glyph);
  }
  // As many glyphs as codes means that no two codes share one. Zero is left out because it shows
  // as a space, just as 32 does.
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(CodePage437, TypedCharactersOfTheUpperHalf) {
  EXPECT_EQ(CodeOfTypedCharacter(U'é'), 130);
  EXPECT_EQ(CodeOfTypedCharacter(U'£'), 156);
  EXPECT_EQ(CodeOfTypedCharacter(U'█'), 219);
  EXPECT_EQ(CodeOfTypedCharacter(U'\u00A0'), 255);
  EXPECT_EQ(CodeOfTypedCharacter(U'€'), std::nullopt);
  // The symbols of control codes would act as those keys (3 is Ctrl-C): not taken.
  EXPECT_EQ(CodeOfTypedCharacter(U'\u2665'), std::nullopt);
  // This is the glyph of code 127, which is below the upper half and so refused like the control
  // symbols.
  EXPECT_EQ(CodeOfTypedCharacter(U'\u2302'), std::nullopt);
}

TEST(CodePage437, Utf8Forms) {
  struct Case {
    char32_t code_point;
    std::string utf8;
  };
  // One case for each length of UTF-8, from one byte to four.
  const Case cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u263A', "\xE2\x98\xBA"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string text;
    AppendUtf8(text, c.code_point);
    EXPECT_EQ(text, c.utf8);
  }
}

}  // namespace
}  // namespace emecalc

#include "commandline/quoted_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace emecalc {
namespace {

// Each row's quoted form written out by hand: octal escapes from the byte values, UTF-8
// well-formedness from the Unicode standard's table of well-formed byte sequences.
TEST(QuotedBytes, ControlsAndBytesThatAreNotUtf8AreQuotedInOctal) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"plain text, 1.5 dB", "plain text, 1.5 dB"},
      {"", ""},
      {"\x1b[2J", "\\033[2J"},
      {std::string("a\0b", 3), "a\\000b"},
      {"\t\r\n\x7f", "\\011\\015\\012\\177"},
      {"\\033", "\\033"},                                                // a backslash stays itself
      {"\xc2\xb5\xc3\xa9\xe2\x82\xac", "\xc2\xb5\xc3\xa9\xe2\x82\xac"},  // µ é €
      {"\xf0\x9f\x93\xa1", "\xf0\x9f\x93\xa1"},                          // U+1F4E1, four bytes
      {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\302\\200\\302\\233\\302\\237\xc2\xa0"},  // C1
      {"\x9b", "\\233"},                             // a lone continuation byte
      {"\xc0\xaf", "\\300\\257"},                    // an overlong form of /
      {"\xe0\x80\xaf", "\\340\\200\\257"},           // an overlong form of /
      {"\xed\xa0\x80", "\\355\\240\\200"},           // a surrogate, U+D800
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},  // above U+10FFFF
      {"\xe2\x82", "\\342\\202"},                    // cut short at the end
      {"\xe2\x82x", "\\342\\202x"},                  // cut short by another character
      {"\xff\xfe", "\\377\\376"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(QuotedBytes(c.text), c.quoted);
  }
}

}  // namespace
}  // namespace emecalc

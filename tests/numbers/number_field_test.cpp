#include "numbers/number_field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

namespace emecalc {
namespace {

using enum FieldStatus;

struct FieldCase {
  std::string_view field;
  FieldStatus status;
  float value;  // compared bit for bit when the status is Ok
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class ReadNumberFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(ReadNumberFieldTest, ReadsAsLineEntryReadsALineOfOneField) {
  const FieldCase& c = GetParam();
  const FieldResult result = ReadNumberField(c.field);
  EXPECT_EQ(static_cast<int>(result.status), static_cast<int>(c.status));
  if (c.status == Ok && result.status == Ok) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(result.value), std::bit_cast<std::uint32_t>(c.value))
        << "got " << result.value;
  }
}

// The rows of the number entry table, with the blanks around a field that line entry skips.
INSTANTIATE_TEST_SUITE_P(
    EntryForms, ReadNumberFieldTest,
    testing::Values(FieldCase{"", Ok, 0.0f}, FieldCase{" \t ", Ok, 0.0f},
                    FieldCase{"1 00", Ok, 100.0f}, FieldCase{"- 5", Ok, -5.0f},
                    FieldCase{"  1D3\t", Ok, 1000.0f}, FieldCase{"1E", Ok, 1.0f},
                    FieldCase{"E5", Ok, 0.0f}, FieldCase{"-0", Ok, 0.0f},
                    FieldCase{"&HFF ", Ok, 255.0f}, FieldCase{"&17", Ok, 15.0f},
                    FieldCase{"5 %", Ok, 5.0f}, FieldCase{"1E-46", Ok, 0.0f},
                    FieldCase{"1E39", Overflow, 0}, FieldCase{"1E400x", Overflow, 0},
                    FieldCase{"5.5%", TypeMismatch, 0}, FieldCase{"1E400%", TypeMismatch, 0},
                    FieldCase{"12abc", NotANumber, 0}, FieldCase{"1.2.3", NotANumber, 0},
                    FieldCase{"--5", NotANumber, 0}, FieldCase{"abc", NotANumber, 0},
                    FieldCase{"1,2", NotANumber, 0}, FieldCase{"5%1", NotANumber, 0},
                    // A hexadecimal number ends at a blank, so the digit after it is left over.
                    FieldCase{"&H1 0", NotANumber, 0}));

// Where the blanks around a field end: space, tab and line feed are skipped, a carriage return
// and anything else stop the skip.
TEST(SkipFieldBlanks, StopsAtTheFirstCharacterThatIsNoBlank) {
  struct Case {
    std::string_view text;
    std::size_t at;
    std::size_t end;
  };
  for (const Case& c :
       {Case{"", 0, 0}, Case{" \t\n", 0, 3}, Case{"  5 ", 0, 2}, Case{"5  ", 1, 3},
        Case{"\r 5", 0, 0}, Case{" \r", 0, 1}, Case{"\"a\"", 0, 0}, Case{"ab", 2, 2}}) {
    EXPECT_EQ(SkipFieldBlanks(c.text, c.at), c.end) << '"' << c.text << "\" from " << c.at;
  }
}

}  // namespace
}  // namespace emecalc

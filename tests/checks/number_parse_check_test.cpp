// The quick slice of the ParseNumber check: fields whose values are known by hand, every field of
// up to three characters over a small alphabet, and the first generated fields of the full
// differential run, each against the independent exact reference.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "number_comparison.h"
#include "parse_field_sets.h"

namespace emecalc::checks {
namespace {

// Three tests feed lines with a start position to ParseDifference, which returns an empty string
// on agreement and a description otherwise. The fixture counts the differences and turns the first
// of them into test failures, and each test ends by asserting that its count is zero. GoogleTest
// builds a new fixture for each test, so no count carries over from one to the next.
constexpr std::uint64_t kGeneratedCount = 600'000;
constexpr int kDifferencesShown = 20;

class ParseSlice : public ::testing::Test {
 protected:
  // Counts before testing the limit, so 20 differences are shown and later ones still reach the
  // total that the closing EXPECT_EQ compares. ADD_FAILURE does not leave the test, so the
  // remaining fields are still checked.
  void Check(std::string_view line, std::size_t start) {
    std::string difference = ParseDifference(line, start);
    if (difference.empty()) return;
    if (++differences_ <= kDifferencesShown) ADD_FAILURE() << difference;
  }
  int differences_ = 0;
};

// Some entries bracket a limit: in the reference 3.40282356e38 rounds to the largest single while
// 3.4028236e38 overflows, and 32768% is a type mismatch while 32768& is not.
TEST_F(ParseSlice, HandCheckedFieldsMatchTheReference) {
  for (std::string_view typed : {"",
                                 "1 00",
                                 "- 5",
                                 "1e3",
                                 "1D3",
                                 "1E+3",
                                 "1E",
                                 "E5",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 "-0",
                                 "0.1",
                                 "1E39",
                                 "1E400",
                                 "1E-46",
                                 "1.5E-45",
                                 "&HFF",
                                 "&hff",
                                 "&O17",
                                 "&17",
                                 "&H-10",
                                 "5%",
                                 "5&",
                                 "5!",
                                 "5#",
                                 "5 %",
                                 "5.5%",
                                 "1E3%",
                                 "1E400%",
                                 "12abc",
                                 "1.2.3",
                                 "--5",
                                 "abc",
                                 "32768%",
                                 "32768&",
                                 "3.40282356e38",
                                 "3.4028236e38",
                                 "&",
                                 "&H",
                                 "&O",
                                 "&HFFFF%",
                                 "&HFFFF&",
                                 "&HFFFFFFFF%",
                                 "&H8000",
                                 "&H10000",
                                 "16777217.00000000001"}) {
    Check(typed, 0);
  }
  EXPECT_EQ(differences_, 0);
}

TEST_F(ParseSlice, ShortFieldsMatchTheReference) {
  // The alphabet has 25 characters, so there are 15,625 fields of exactly three; a fourth
  // character would multiply the work by 25.
  std::size_t count = CountShortFields(kShortFieldAlphabet, 3);
  for (std::size_t i = 0; i < count; ++i) {
    std::string field = ShortField(kShortFieldAlphabet, i);
    if (CanStartField(field)) Check(field, 0);
  }
  EXPECT_EQ(differences_, 0);
}

TEST_F(ParseSlice, GeneratedFieldsMatchTheReference) {
  for (std::uint64_t i = 0; i < kGeneratedCount; ++i) {
    // The seed depends on i alone, so the differential run generates the same field for the same
    // i, reported there under a number raised by its short and longer counts.
    GeneratedField field = GenerateField(kFieldSeed + i);
    Check(field.line, field.start);
  }
  EXPECT_EQ(differences_, 0);
}

}  // namespace
}  // namespace emecalc::checks

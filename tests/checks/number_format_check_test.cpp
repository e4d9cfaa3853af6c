// The quick slice of the FormatNumber check: the special patterns and a few million spread
// over the whole range, each against the independent reference. number_format_exhaustive_test
// runs all 2^32.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "format_patterns.h"
#include "number_comparison.h"

namespace emecalc::checks {
namespace {

constexpr std::uint32_t kSpreadCount = 4'000'000;
constexpr int kDifferencesShown = 20;

class FormatSlice : public ::testing::Test {
 protected:
  void Check(std::uint32_t bits) {
    std::string difference = FormatDifference(bits);
    if (difference.empty()) return;
    if (++differences_ <= kDifferencesShown) ADD_FAILURE() << difference;
  }
  int differences_ = 0;
};

TEST_F(FormatSlice, SpecialPatternsMatchTheReference) {
  for (std::uint32_t bits : SpecialPatterns()) Check(bits);
  EXPECT_EQ(differences_, 0);
}

TEST_F(FormatSlice, PatternsSpreadOverTheRangeMatchTheReference) {
  for (std::uint32_t i = 0; i < kSpreadCount; ++i) Check(SpreadPattern(i));
  EXPECT_EQ(differences_, 0);
}

}  // namespace
}  // namespace emecalc::checks

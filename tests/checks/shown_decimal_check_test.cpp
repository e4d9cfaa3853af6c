// Every decimal that a batch line may write back as it was typed: each decimal of one to seven
// significant digits that the free format writes in fixed notation (its last digit standing
// for 10^-7 or above, its first for 10^6 or below), about 73 million of them, each in one of
// five spellings, alone and followed by more fields. For each, the plain reading
// (ScanPlainDecimal) must give the value that the full reading (ParseNumber) gives, and it must
// offer the typed text exactly where the singles lie closer together than the seventh digit's
// unit (worked out here with nextafter); where it offers it, the text must be the decimal in the
// screens' form (written out here digit by digit) and FormatNumber of the value must be that
// text too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "numbers/number_format.h"
#include "numbers/number_parse.h"

namespace emecalc::checks {
namespace {

constexpr int kDifferencesShown = 10;

// The decimal digits * 10^last in the screens' fixed form: no leading zero before the point,
// no trailing zero after it, no point after an integer.
std::string ScreensForm(std::uint32_t digits, int count, int last) {
  const std::string text = std::to_string(digits);
  const int before_point = count + last;
  if (before_point <= 0)
    return "." + std::string(static_cast<std::size_t>(-before_point), '0') + text;
  if (before_point < count) {
    return text.substr(0, static_cast<std::size_t>(before_point)) + "." +
           text.substr(static_cast<std::size_t>(before_point));
  }
  return text + std::string(static_cast<std::size_t>(before_point - count), '0');
}

// One of the ways a line may spell the decimal: as the screens write it, with a plus sign,
// with a leading zero, with trailing zeros after a point, or negative.
enum class Spelling { Plain, Plus, LeadingZero, TrailingZeros, Negative };
constexpr int kSpellings = 5;

std::string Spelled(const std::string& form, Spelling spelling) {
  switch (spelling) {
    case Spelling::Plain:
      return form;
    case Spelling::Plus:
      return "+" + form;
    case Spelling::LeadingZero:
      return "0" + form;
    case Spelling::TrailingZeros:
      return form.find('.') == std::string::npos ? form + ".00" : form + "00";
    case Spelling::Negative:
      return "-" + form;
  }
  return form;
}

// Whether the singles around |value| lie closer together than 10^(first - 6), the unit of the
// seventh digit of a decimal whose first digit stands for 10^first.
bool SinglesCloserThanSeventhDigit(float value, int first) {
  const float magnitude = std::fabs(value);
  const double spacing = static_cast<double>(std::nextafter(magnitude, INFINITY) - magnitude);
  return spacing < std::pow(10.0, first - 6);
}

std::uint32_t BitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(ShownDecimal, EveryDecimalOfTheFixedNotationShowsAsTyped) {
  long checked = 0;
  long shown = 0;
  long differences = 0;
  auto differ = [&](const std::string& what) {
    if (++differences <= kDifferencesShown) ADD_FAILURE() << what;
  };
  for (int count = 1; count <= 7; ++count) {
    std::uint32_t lowest = 1;
    for (int i = 1; i < count; ++i) lowest *= 10;
    const std::uint32_t highest = lowest * 10 - 1;
    for (int last = -7; last + count <= 7; ++last) {
      const int first = last + count - 1;
      for (std::uint32_t digits = count == 1 ? 1 : lowest + 1; digits <= highest; ++digits) {
        if (digits % 10 == 0) continue;  // its last digit would be the one before
        const std::string form = ScreensForm(digits, count, last);
        const auto spelling = static_cast<Spelling>(digits % kSpellings);
        const std::string text = Spelled(form, spelling);
        ++checked;

        PlainDecimal plain;
        if (!ParsePlainDecimal(text, plain)) {
          differ(text + ": not read as a plain decimal");
          continue;
        }
        const ParseResult full = ParseNumber(text, 0);
        if (full.status != ParseStatus::Ok || full.used != text.size() ||
            BitsOf(full.value) != BitsOf(plain.value)) {
          differ(text + ": the plain reading gives another value than the full one");
          continue;
        }
        // Within a line, followed by more fields, it reads the same (and the plain reading
        // then takes eight bytes at a time where they hold the decimal's end).
        const std::string line = text + ",7654321.5";
        PlainDecimal in_line;
        if (ScanPlainDecimal(line, 0, in_line) != text.size() ||
            BitsOf(in_line.value) != BitsOf(plain.value) || in_line.shown_at != plain.shown_at ||
            in_line.shown_length != plain.shown_length) {
          differ(line + ": read otherwise within a line");
          continue;
        }
        const std::string_view part = ShownPart(text, plain);
        const bool expected = SinglesCloserThanSeventhDigit(plain.value, first);
        if (part.empty() != !expected) {
          differ(text + (part.empty() ? ": not offered as typed" : ": offered as typed"));
          continue;
        }
        if (part.empty()) continue;
        ++shown;
        char written[kLongestNumberText];
        const std::size_t length = FormatNumberInto(plain.value, written);
        const std::string sign = spelling == Spelling::Negative ? "-" : " ";
        if (part != form || std::string_view(written, length) != sign + form) {
          differ(text + ": offered as " + std::string(part) + ", the screens show " +
                 std::string(written, length));
        }
      }
    }
  }
  EXPECT_EQ(differences, 0) << "of " << checked;
  // Every decimal but those of [2^23, 10^7), [2^-10, 10^-3) and [2^-20, 10^-6).
  EXPECT_GT(shown, checked * 95 / 100) << "of " << checked;
}

}  // namespace
}  // namespace emecalc::checks

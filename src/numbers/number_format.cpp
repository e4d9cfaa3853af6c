#include "numbers/number_format.h"

#include <array>
#include <cstdint>
#include <string_view>

// {fmt}, header-only: the exact decimal digits of a double at a given precision, correctly
// rounded, without the C++ library's floating-point to_chars (which libc++ lacks).
#include <fmt/format.h>

#include "numbers/float_bits.h"

namespace emecalc {
namespace {

// A decimal significand as shown: value = digits (read as an integer) times 10^exponent.
// The digits of a value that is not finite ("1#INF" and the like) travel the same way.
struct ShownSignificand {
  char digits[16] = {};  // most significant first; only the first count are used
  int count = 0;         // n, the number of digits in use
  int exponent = 0;      // e, the power of ten of the last digit in use
};

constexpr int kShownDigits = 7;

void DropTrailingZeros(ShownSignificand& significand) {
  while (significand.count > 1 && significand.digits[significand.count - 1] == '0') {
    --significand.count;
    ++significand.exponent;
  }
}

// The magnitude rounded to 16 significant digits, to nearest. A single-precision value is
// exact as a double, so this is the 16-digit form of the value itself.
ShownSignificand SixteenDigitForm(double magnitude) {
  // Scientific form with 15 digits after the point: d.ddddddddddddddde+XX.
  std::array<char, 32> text{};
  // 32 characters always hold a double in this form (at most 22 of them).
  const char* const end =
      fmt::format_to_n(text.data(), text.size(), FMT_STRING("{:.15e}"), magnitude).out;

  ShownSignificand significand;
  significand.digits[0] = text[0];
  for (int i = 1; i < 16; ++i) significand.digits[i] = text[static_cast<std::size_t>(i + 1)];
  significand.count = 16;

  const char* exponent_text = text.data() + 18;  // after "d." + 15 digits + 'e'
  const bool negative_exponent = *exponent_text == '-';
  int decimal_exponent = 0;
  for (const char* digit = exponent_text + 1; digit < end; ++digit) {
    decimal_exponent = decimal_exponent * 10 + (*digit - '0');
  }
  significand.exponent = (negative_exponent ? -decimal_exponent : decimal_exponent) - 15;

  DropTrailingZeros(significand);
  return significand;
}

// Keeps seven digits. The 8th digit alone decides: 5 or more adds one unit to the 7th, and a
// carry out of the first digit makes the significand 1 one decade higher.
void RoundAtEighthDigit(ShownSignificand& significand) {
  if (significand.count <= kShownDigits) return;
  const bool round_up = significand.digits[kShownDigits] >= '5';
  significand.exponent += significand.count - kShownDigits;
  significand.count = kShownDigits;
  if (round_up) {
    int position = kShownDigits - 1;
    while (position >= 0 && significand.digits[position] == '9') {
      significand.digits[position] = '0';
      --position;
    }
    if (position >= 0) {
      ++significand.digits[position];
    } else {
      significand.digits[0] = '1';  // 9999999 + 1 = 1 followed by seven zeros
      significand.count = 1;
      significand.exponent += kShownDigits;
    }
  }
  DropTrailingZeros(significand);
}

// The digit string of a value that is not finite: five characters, shown as n = 5, e = -4.
ShownSignificand NonFiniteSignificand(std::uint32_t bits) {
  constexpr std::uint32_t kFraction = 0x007FFFFF;
  constexpr std::uint32_t kDefaultNotANumber = 0xFFC00000;  // what an invalid operation gives
  std::string_view digits = "1#NAN";
  if ((bits & kFraction) == 0) {
    digits = "1#INF";
  } else if (bits == kDefaultNotANumber) {
    digits = "1#IND";
  }
  ShownSignificand significand;
  for (std::size_t i = 0; i < digits.size(); ++i) significand.digits[i] = digits[i];
  significand.count = static_cast<int>(digits.size());
  significand.exponent = -4;
  return significand;
}

// Fixed notation unless the value reaches 10^7 or its last digit stands more than seven
// places after the point.
bool UsesFixedNotation(const ShownSignificand& significand) {
  return significand.exponent >= -kShownDigits &&
         significand.count + significand.exponent <= kShownDigits;
}

// The text being built: at most 13 characters.
struct NumberText {
  std::array<char, 16> characters{};
  std::size_t length = 0;

  void Append(char character) { characters[length++] = character; }
  void AppendDigits(const ShownSignificand& significand, int from, int to) {
    for (int i = from; i < to; ++i) Append(significand.digits[i]);
  }
};

// p = n + e digits stand before the point: .05 (p <= 0), 12.5 (0 < p < n), 500 (p >= n).
void AppendFixedBody(const ShownSignificand& significand, NumberText& text) {
  const int before_point = significand.count + significand.exponent;
  if (before_point <= 0) {
    text.Append('.');
    for (int i = 0; i < -before_point; ++i) text.Append('0');
    text.AppendDigits(significand, 0, significand.count);
  } else if (before_point < significand.count) {
    text.AppendDigits(significand, 0, before_point);
    text.Append('.');
    text.AppendDigits(significand, before_point, significand.count);
  } else {
    text.AppendDigits(significand, 0, significand.count);
    for (int i = significand.count; i < before_point; ++i) text.Append('0');
  }
}

// d.dddddd E sign two digits, the exponent x = n + e - 1 of the first digit: 1.38E-23.
void AppendExponentBody(const ShownSignificand& significand, NumberText& text) {
  text.AppendDigits(significand, 0, 1);
  if (significand.count > 1) {
    text.Append('.');
    text.AppendDigits(significand, 1, significand.count);
  }
  const int first_digit_exponent = significand.count + significand.exponent - 1;
  const int magnitude = first_digit_exponent < 0 ? -first_digit_exponent : first_digit_exponent;
  text.Append('E');
  text.Append(first_digit_exponent < 0 ? '-' : '+');
  text.Append(static_cast<char>('0' + magnitude / 10));
  text.Append(static_cast<char>('0' + magnitude % 10));
}

}  // namespace

std::string FormatNumber(float value) {
  const auto bits = BitsOf(value);
  const bool sign_bit = (bits >> 31) != 0;
  const std::uint32_t magnitude_bits = bits & 0x7FFFFFFF;
  constexpr std::uint32_t kInfinityBits = 0x7F800000;

  NumberText text;
  if (magnitude_bits == 0) {  // zero of either sign
    text.Append(' ');
    text.Append('0');
    return std::string(text.characters.data(), text.length);
  }
  text.Append(sign_bit ? '-' : ' ');

  ShownSignificand significand;
  if (magnitude_bits >= kInfinityBits) {
    significand = NonFiniteSignificand(bits);
  } else {
    significand = SixteenDigitForm(static_cast<double>(FloatWithBits(magnitude_bits)));
    RoundAtEighthDigit(significand);
  }

  if (UsesFixedNotation(significand)) {
    AppendFixedBody(significand, text);
  } else {
    AppendExponentBody(significand, text);
  }
  return std::string(text.characters.data(), text.length);
}

}  // namespace emecalc

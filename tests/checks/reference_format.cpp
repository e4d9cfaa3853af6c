/*
 * Formats a float from its bits in two roundings: first to 16 significant digits with ties to
 * even, then to seven digits by looking at the eighth alone. ReferenceSixteenDigits splits the
 * bits into m * 2^e and searches for the power of ten at which Scale yields a 16-digit integer.
 * ReferenceFormatNumber handles zero, infinities and NaNs itself, then passes the digits through
 * SevenDigits and Body. After an exact tie it repeats the second step with the other neighbour to
 * learn whether the tie changes the text.
 */
#include "reference_format.h"

#include <array>
#include <string_view>

#include "check_invariant.h"

namespace emecalc::checks {
namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo16 = 10 * kTenTo15;

// A 256-bit unsigned integer, little-endian 64-bit words: wide enough for m * 10^a with
// m < 2^24 and a <= 64 (below 2^237).
struct Wide {
  std::array<std::uint64_t, 4> words{};

  Wide Times(std::uint64_t factor) const {
    Wide product;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The step cannot overflow: (2^64 - 1)^2 plus a carry of at most 2^64 - 1 is still below
      // 2^128.
      Uint128 step = static_cast<Uint128>(words[i]) * factor + carry;
      product.words[i] = static_cast<std::uint64_t>(step);
      carry = static_cast<std::uint64_t>(step >> 64);
    }
    Require(carry == 0, "the product fits in 256 bits");
    return product;
  }

  bool Bit(unsigned index) const { return ((words[index / 64] >> (index % 64)) & 1U) != 0; }

  bool AnyBitBelow(unsigned index) const {
    for (unsigned word = 0; word < index / 64; ++word) {
      if (words[word] != 0) return true;
    }
    unsigned part = index % 64;
    return part != 0 && (words[index / 64] & ((std::uint64_t{1} << part) - 1)) != 0;
  }

  // The value shifted right by index bits, which must fit in 64 bits.
  std::uint64_t BitsFrom(unsigned index) const {
    Wide shifted;
    unsigned skip = index / 64;
    unsigned part = index % 64;
    for (unsigned i = 0; i + skip < words.size(); ++i) {
      std::uint64_t low = words[i + skip] >> part;
      // With part 0 the shift would be by 64 bits, which is undefined for a 64-bit word, so
      // nothing is taken from the next word then.
      std::uint64_t high =
          part != 0 && i + skip + 1 < words.size() ? words[i + skip + 1] << (64 - part) : 0;
      shifted.words[i] = low | high;
    }
    Require(shifted.words[1] == 0 && shifted.words[2] == 0 && shifted.words[3] == 0,
            "the quotient fits in 64 bits");
    return shifted.words[0];
  }
};

// Entry a holds 10^a. The table is built on first use, and the language makes that initialization
// happen once even with several threads.
const std::array<Wide, 65>& PowersOfTen() {
  static const std::array<Wide, 65> powers = [] {
    std::array<Wide, 65> table{};
    table[0].words[0] = 1;
    for (std::size_t a = 1; a < table.size(); ++a) table[a] = table[a - 1].Times(10);
    return table;
  }();
  return powers;
}

// floor(m * 2^e * 10^a), and where the discarded fraction stands against one half.
struct Scaled {
  std::uint64_t whole = 0;
  int against_half = -1;  // -1 below one half (or nothing discarded), 0 exactly, +1 above
};

Scaled Scale(std::uint64_t m, int e, int a) {
  Scaled scaled;
  if (a >= 0 && e >= 0) {
    Uint128 value = static_cast<Uint128>(m) << e;
    for (int i = 0; i < a; ++i) value *= 10;
    Require(value < (static_cast<Uint128>(1) << 64), "the scaled integer fits in 64 bits");
    scaled.whole = static_cast<std::uint64_t>(value);
  } else if (a >= 0) {
    // m * 10^a / 2^k: the quotient is the bits from k up, the remainder the bits below k.
    Require(a < 65, "the power of ten is in the table");
    unsigned k = static_cast<unsigned>(-e);
    Wide product = PowersOfTen()[static_cast<std::size_t>(a)].Times(m);
    scaled.whole = product.BitsFrom(k);
    // Bit k-1 is worth one half of a unit of the quotient. If it is clear the rest is below one
    // half; if it is set, any lower bit puts the rest above one half. k is at least 1 here because
    // e is negative.
    if (!product.Bit(k - 1)) {
      scaled.against_half = -1;
    } else {
      scaled.against_half = product.AnyBitBelow(k - 1) ? 1 : 0;
    }
  } else {
    // m * 2^e / 10^b = m * 2^(e-b) / 5^b, where e >= b because the value is at least 10^16.
    int b = -a;
    // Taking 2^b out of 10^b leaves a divisor of 5^b, which fits in 64 bits up to b = 27; 10^b
    // would stop fitting at b = 20.
    Require(e >= b && b <= 27, "a value of 10^16 or more has e >= b");
    std::uint64_t five_to_b = 1;
    for (int i = 0; i < b; ++i) five_to_b *= 5;
    Uint128 numerator = static_cast<Uint128>(m) << (e - b);
    Uint128 quotient = numerator / five_to_b;
    Uint128 remainder = numerator % five_to_b;
    Require(quotient < (static_cast<Uint128>(1) << 64), "the quotient fits in 64 bits");
    scaled.whole = static_cast<std::uint64_t>(quotient);
    // Doubling the remainder compares it with one half of the divisor without a division; 5^b is
    // odd, so an exact tie cannot occur in this branch.
    Uint128 twice = 2 * remainder;
    scaled.against_half = twice < five_to_b ? -1 : (twice == five_to_b ? 0 : 1);
  }
  return scaled;
}

int BitLength(std::uint64_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

struct Significand {
  std::uint64_t digits = 0;  // no trailing zeros
  int exponent = 0;
};

// Keeps seven digits of the 16-digit form, raised by one when the 8th digit is 5 or more.
Significand SevenDigits(std::uint64_t sixteen, int exponent) {
  // The digits after the eighth have no say. 1234567500000000 gives 1234567 with eighth digit 5,
  // so 1234568, and the exponent grows by 9 for the nine digits cut off.
  std::uint64_t seven = sixteen / 1'000'000'000ULL;
  unsigned eighth = static_cast<unsigned>((sixteen / 100'000'000ULL) % 10);
  exponent += 9;
  if (eighth >= 5) ++seven;
  // 9999999 raised by one has eight digits; it becomes 1000000 with the exponent one higher, so
  // the value stays the same.
  if (seven == 10'000'000ULL) {
    seven = 1'000'000ULL;
    ++exponent;
  }
  // Body chooses its notation from the digit count, so zeros at the end must go. The loop ends
  // because seven is at least 1000000 here.
  while (seven % 10 == 0) {
    seven /= 10;
    ++exponent;
  }
  return {seven, exponent};
}

std::string DigitString(std::uint64_t value) {
  std::string reversed;
  do {
    reversed.push_back(static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value != 0);
  return std::string(reversed.rbegin(), reversed.rend());
}

// Places the n digits of a significand with exponent e in fixed or exponent notation.
std::string Body(std::string_view digits, int e) {
  int n = static_cast<int>(digits.size());
  // p is the number of digits before the point, negative when zeros follow the point first.
  int p = n + e;
  std::string body;
  // Both limits matter: "1" with e = -2 gives .01, but "1234567" with e = -8 has e below -7 and
  // gives 1.234567E-02. At the upper end "1" with e = 6 gives 1000000 and with e = 7 gives 1E+07.
  if (e >= -7 && p <= 7) {
    if (p <= 0) {
      body = ".";
      body.append(static_cast<std::size_t>(-p), '0');
      body.append(digits);
    } else if (p < n) {
      body.append(digits.substr(0, static_cast<std::size_t>(p)));
      body.push_back('.');
      body.append(digits.substr(static_cast<std::size_t>(p)));
    } else {
      body.append(digits);
      body.append(static_cast<std::size_t>(p - n), '0');
    }
    return body;
  }
  int x = n + e - 1;
  int magnitude = x < 0 ? -x : x;
  Require(magnitude < 100, "two exponent digits suffice");
  body.push_back(digits[0]);
  if (n > 1) {
    body.push_back('.');
    body.append(digits.substr(1));
  }
  body.push_back('E');
  body.push_back(x < 0 ? '-' : '+');
  body.push_back(static_cast<char>('0' + magnitude / 10));
  body.push_back(static_cast<char>('0' + magnitude % 10));
  return body;
}

std::string SignedText(bool minus, std::string_view body) {
  std::string text(1, minus ? '-' : ' ');
  text.append(body);
  return text;
}

}  // namespace

SixteenDigits ReferenceSixteenDigits(std::uint32_t bits) {
  std::uint32_t biased = (bits >> 23) & 0xFFU;
  std::uint32_t fraction = bits & 0x7FFFFFU;
  std::uint64_t m = biased == 0 ? fraction : (fraction | 0x800000U);
  // A normal value has the hidden bit added to m, a subnormal one does not and shares the exponent
  // of the smallest normal, 1 - 150 = -149. For 1.0 the biased exponent 127 gives m = 2^23 and e =
  // -23.
  int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  Require(m != 0 && biased != 0xFF, "a finite value other than zero");

  // An estimate of floor(log10(value)) from floor(log2(value)), corrected by the range test.
  int log2 = BitLength(m) - 1 + e;
  // 1233/4096 approximates log10(2), and the shift rounds down for negative log2 as well. For
  // 10.0, log2 is 3, so t starts at -15 and the scaled value is 10^16, one digit too long; the
  // loop raises t to -14 and gets 10^15.
  int t = ((log2 * 1233) >> 12) - 15;
  Scaled scaled;
  for (;;) {
    scaled = Scale(m, e, -t);
    if (scaled.whole >= kTenTo16) {
      ++t;
    } else if (scaled.whole < kTenTo15) {
      --t;
    } else {
      break;
    }
  }
  SixteenDigits result;
  result.digits = scaled.whole;
  result.exponent = t;
  result.exact_tie = scaled.against_half == 0;
  if (scaled.against_half > 0 || (scaled.against_half == 0 && scaled.whole % 2 == 1)) {
    ++result.digits;
    result.rounded_up = true;
  }
  // Rounding up 9999999999999999 reaches 17 digits, so it is rewritten as 10^15 with the next
  // exponent to keep the promised range.
  if (result.digits == kTenTo16) {
    result.digits = kTenTo15;
    ++result.exponent;
  }
  return result;
}

ReferenceText ReferenceFormatNumber(std::uint32_t bits) {
  bool sign_bit = (bits >> 31) != 0;
  std::uint32_t biased = (bits >> 23) & 0xFFU;
  std::uint32_t fraction = bits & 0x7FFFFFU;
  ReferenceText result;

  // Both zeros give the same text without a minus, and they must return here because
  // ReferenceSixteenDigits requires a nonzero value.
  if (biased == 0 && fraction == 0) {
    result.text = " 0";
    return result;
  }
  if (biased == 0xFF) {
    std::string_view digits = "1#NAN";
    if (fraction == 0) {
      digits = "1#INF";
    } else if (sign_bit && fraction == 0x400000U) {
      digits = "1#IND";
    }
    // Exponent -4 on five characters puts the point after the first, so 1#INF becomes 1.#INF
    // through the same code as a number.
    result.text = SignedText(sign_bit, Body(digits, -4));
    return result;
  }

  SixteenDigits sixteen = ReferenceSixteenDigits(bits);
  Significand shown = SevenDigits(sixteen.digits, sixteen.exponent);
  result.text = SignedText(sign_bit, Body(DigitString(shown.digits), shown.exponent));

  if (sixteen.exact_tie) {
    // The other neighbour of the tie: one unit below when ties to even went up, else above.
    std::uint64_t other = sixteen.rounded_up ? sixteen.digits - 1 : sixteen.digits + 1;
    int exponent = sixteen.exponent;
    if (other == kTenTo16) {
      other = kTenTo15;
      ++exponent;
    } else if (other < kTenTo15) {
      other = kTenTo16 - 1;
      --exponent;
    }
    Significand alternative = SevenDigits(other, exponent);
    result.tie_decides_text =
        alternative.digits != shown.digits || alternative.exponent != shown.exponent;
  }
  return result;
}

}  // namespace emecalc::checks

/*
 * Turns a seed into one typed line that holds a number, a near-number or junk, and lists all short
 * fields over an alphabet without any randomness. GenerateField picks one of five makers by
 * weight, may then spoil the result with blanks, a suffix or junk, strips what line entry would
 * skip and may put an earlier field in front. The makers share one FieldRandom by reference, so
 * adding, dropping or reordering a draw changes what existing seeds give. Rounding cases go from a
 * bit pattern through exact big-integer digits to a written decimal.
 */
#include "field_generator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "big_unsigned.h"

namespace emecalc::checks {
namespace {

constexpr std::size_t kLongestLine = 255;  // the line editor's buffer
// Carriage return counts as a blank here, but GenerateField does not strip it from the front of a
// field.
constexpr std::string_view kBlanks = " \t\n\r";

// Draws each character independently from choices, so a character listed twice comes up twice as
// often. It also serves for hexadecimal digits and junk, and a count of 0 gives an empty string.
std::string Digits(FieldRandom& random, std::size_t count,
                   std::string_view choices = "0123456789") {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits.push_back(random.OneOf(choices));
  return digits;
}

// A digit-run length: mostly short, sometimes long, now and then very long.
std::size_t RunLength(FieldRandom& random) {
  // Six in ten runs have 0 to 8 digits, three in ten have 9 to 24, and one in ten has 25 to 124. A
  // length of 0 is wanted too, as it leaves out the integer or fraction part.
  std::size_t kind = random.Below(10);
  if (kind < 6) return random.Below(9);
  if (kind < 9) return 9 + random.Below(16);
  return 25 + random.Below(100);
}

// Returns the digits without a sign, because the caller has already written one or left it out.
std::string DecimalExponentDigits(FieldRandom& random) {
  static constexpr long long kLimits[] = {0,   1,   7,    8,     37,    38,    39,    40,
                                          44,  45,  46,   47,    307,   308,   309,   323,
                                          324, 325, 9999, 32766, 32767, 32768, 65535, 65536};
  std::string digits;
  switch (random.Below(5)) {
    case 0:
      digits = std::to_string(random.Below(60));
      break;
    case 1:
      // Lands within 2 of a limit on either side: 38 gives 36 to 40.
      digits = std::to_string(kLimits[random.Below(std::size(kLimits))] +
                              static_cast<long long>(random.Below(5)) - 2);
      break;
    case 2:
      digits = Digits(random, 1 + random.Below(30));  // far beyond 32767, or many leading zeros
      break;
    case 3:
      // Up to 11 leading zeros, which lengthen the exponent without changing its value.
      digits = std::string(random.Below(12), '0') + std::to_string(random.Below(400));
      break;
    default:
      digits = "";  // an exponent letter with no digits
      break;
  }
  // Only the limits 0 and 1 can go negative above, as in 0 + 0 - 2 = -2, which becomes "2".
  if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  return digits;
}

std::string Junk(FieldRandom& random) {
  static constexpr std::string_view kJunk[] = {
      ",", ", 5", "abc", "x",   "7",  ".", ".5", "E", "e3",  "D",  "&",  "&H", "+",  "-", "%",
      "!", "#",   " ,",  "\t,", " x", "H", "O",  "0", "1,2", "%%", "!5", " 5", "\r", "  "};
  return std::string(kJunk[random.Below(std::size(kJunk))]);
}

// Inserts blanks at random places after the first character.
std::string WithInnerBlanks(FieldRandom& random, std::string text) {
  std::size_t count = 1 + random.Below(4);
  // The text only grows, so the size test matters just at the start: an empty or one-character
  // field comes back unchanged.
  for (std::size_t i = 0; i < count && text.size() > 1; ++i) {
    // The position can equal the size, so blanks may also land at the very end.
    std::size_t at = 1 + random.Below(text.size());
    text.insert(at, std::string(1 + random.Below(2), random.OneOf(kBlanks)));
  }
  return text;
}

// Each part is optional and each digit run may be empty, so the result can also be an empty text,
// a lone sign, "." or a bare exponent such as "E+".
std::string StructuredDecimal(FieldRandom& random) {
  std::string text;
  // Minus is listed twice and so is drawn twice as often as plus.
  if (random.Chance(45)) text.push_back(random.OneOf("+--"));
  if (random.Chance(15)) text.append(std::string(1 + random.Below(20), '0'));
  text.append(Digits(random, RunLength(random)));
  if (random.Chance(55)) {
    text.push_back('.');
    if (random.Chance(10)) text.append(std::string(1 + random.Below(40), '0'));
    text.append(Digits(random, RunLength(random)));
    if (random.Chance(15)) text.append(std::string(1 + random.Below(20), '0'));
    // A second point in the same number, directly before the exponent letter if there is one.
    if (random.Chance(5)) text.push_back('.');
  }
  if (random.Chance(50)) {
    text.push_back(random.OneOf("EeDd"));
    if (random.Chance(60)) text.push_back(random.OneOf("+-"));
    text.append(DecimalExponentDigits(random));
  }
  return text;
}

// The exact decimal digits of m * 2^e (m > 0), as digits * 10^exponent without trailing zeros.
struct ExactDecimal {
  std::string digits;
  long long exponent = 0;
};

// Works in whole numbers only, so no rounding enters the digits. For negative e it uses m * 2^e =
// m * 5^-e * 10^e: m = 3 and e = -2 give 3 * 25 = 75 with exponent -2, which is 0.75.
ExactDecimal ExactValue(std::uint64_t m, int e) {
  ExactDecimal exact;
  BigUnsigned value(m);
  if (e >= 0) {
    value.ShiftLeft(static_cast<std::size_t>(e));
  } else {
    for (int i = 0; i < -e; ++i) value.MultiplySmall(5);
    exact.exponent = e;
  }
  exact.digits = value.ToDecimal();
  // Each dropped zero raises the exponent by one, so 20 becomes 2 with exponent 1. The size test
  // keeps at least one digit.
  while (exact.digits.size() > 1 && exact.digits.back() == '0') {
    exact.digits.pop_back();
    ++exact.exponent;
  }
  return exact;
}

// A positive single chosen where rounding is delicate: its decades, its ends, near 2^24 and
// near powers of ten.
std::uint32_t DelicateSingle(FieldRandom& random) {
  switch (random.Below(5)) {
    case 0:
      // Any pattern below infinity's, so all exponents are equally likely, and zero is possible.
      return static_cast<std::uint32_t>(random.Below(0x7F800000U));
    case 1:
      // Exponent field 0 or 1: the subnormals and the lowest normal values, on both sides of the
      // edge between them.
      return static_cast<std::uint32_t>(random.Below(2) << 23 | random.Below(1U << 23));
    case 2:
      // The top 2^24 finite patterns, which are the two highest exponent fields, 253 and 254.
      return static_cast<std::uint32_t>(0x7F7FFFFFU - random.Below(1U << 24));
    case 3:
      // Exponent fields 150 to 158 cover 2^23 up to just below 2^32. The spacing of singles is 1
      // below 2^24 and doubles with each field above it.
      return static_cast<std::uint32_t>((150 + random.Below(9)) << 23 | random.Below(1U << 23));
    default: {
      // Gives -45 to 38. 10^38 is the largest power of ten that is finite as a single, and 10^-45
      // still rounds to the smallest subnormal.
      int decade = static_cast<int>(random.Below(84)) - 45;
      float nearest = static_cast<float>(std::pow(10.0L, decade));
      std::uint32_t bits = 0;
      std::memcpy(&bits, &nearest, sizeof bits);
      return bits + static_cast<std::uint32_t>(random.Below(7)) - 3U;
    }
  }
}

// Adds one unit in the last place of a digit string.
void Increment(std::string& digits) {
  // Carries leftwards over nines: 199 becomes 200. If all digits are nines the string grows by
  // one, as 999 becomes 1000, and the caller's exponent stays right because the last digit keeps
  // its place.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(0, "1");
}

// Writes digits * 10^exponent in one of the decimal notations.
std::string WriteDecimal(FieldRandom& random, const std::string& digits, long long exponent) {
  long long length = static_cast<long long>(digits.size());
  // Plain notation pads with zeros, so it is kept to moderate exponents; others always get an
  // exponent letter.
  if (random.Chance(40) && exponent > -120 && exponent < 120) {
    std::string text;
    if (exponent >= 0) {
      text = digits + std::string(static_cast<std::size_t>(exponent), '0');
      if (random.Chance(30)) text.append(".");
    } else if (length + exponent > 0) {
      text = digits;
      // length + exponent is the number of digits before the point: 12345 with exponent -2 becomes
      // 123.45.
      text.insert(static_cast<std::size_t>(length + exponent), ".");
    } else {
      // No digit stands before the point, so the shortfall is filled with zeros: 12 with exponent
      // -4 becomes .0012 or 0.0012.
      text = (random.Chance(50) ? "0." : ".") +
             std::string(static_cast<std::size_t>(-(length + exponent)), '0') + digits;
    }
    return text;
  }
  std::size_t point = random.Below(digits.size() + 1);
  // Every digit moved behind the point raises the written exponent by one. For 12345 with exponent
  // -2 and the point after the first digit, it is -2 + 4 = 2, giving 1.2345E2.
  long long written = exponent + (length - static_cast<long long>(point));
  std::string text = digits.substr(0, point) + "." + digits.substr(point);
  // With all digits before the point the text ends in it, so the point may be dropped.
  if (point == digits.size() && random.Chance(50)) text.pop_back();
  text.push_back(random.OneOf("EeDd"));
  if (written < 0) {
    text.push_back('-');
  } else if (random.Chance(50)) {
    text.push_back('+');
  }
  if (random.Chance(20)) text.append(std::string(1 + random.Below(5), '0'));
  // The minus sign is already in the text, so only the magnitude follows.
  text.append(std::to_string(written < 0 ? -written : written));
  return text;
}

// A decimal text near a value or a midpoint of the single format: exact, cut after some
// digits (just below), or cut and raised in its last digit (just above).
std::string BoundaryDecimal(FieldRandom& random) {
  std::uint32_t bits = DelicateSingle(random);
  std::uint32_t biased = bits >> 23;
  std::uint64_t m = bits & 0x7FFFFFU;
  // Makes the value m * 2^e. Subnormals share the exponent -149 and have no hidden bit; for 1.0
  // the biased exponent 127 gives e = -23 and m = 2^23.
  int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  if (biased != 0) m |= 0x800000U;
  // Only the zero pattern gets here with m = 0. ExactValue needs m above 0, so the smallest
  // subnormal takes its place.
  if (m == 0) m = 1;
  // 2m + 1 with e - 1 is (m + 1/2) * 2^e, the exact midpoint between this value and the next one
  // up.
  ExactDecimal exact = random.Chance(70) ? ExactValue(2 * m + 1, e - 1) : ExactValue(m, e);

  std::size_t kind = random.Below(4);
  if (kind > 0) {
    // Kind 1 cuts anywhere in the first 24 digits, while kinds 2 and 3 keep 15 to 20 digits and so
    // stay very close to the boundary.
    std::size_t keep = kind == 1 ? 1 + random.Below(24) : 15 + random.Below(6);
    if (keep < exact.digits.size()) {
      // Raises the exponent by the digits dropped to keep the scale: 123456789 cut to 4 digits is
      // 1234 with the exponent 5 higher.
      exact.exponent += static_cast<long long>(exact.digits.size() - keep);
      exact.digits.resize(keep);
    }
    // Also applies when nothing was cut, and then lifts the text just above the exact value.
    if (kind == 3) Increment(exact.digits);
  }
  if (random.Chance(15)) exact.digits.append(Digits(random, 1 + random.Below(6)));
  exact.exponent -= random.Chance(15) ? static_cast<long long>(random.Below(3)) : 0;
  std::string text = WriteDecimal(random, exact.digits, exact.exponent);
  if (random.Chance(30)) text.insert(0, 1, '-');
  return text;
}

std::string IntegerForm(FieldRandom& random) {
  static constexpr std::string_view kIntegers[] = {"0",
                                                   "1",
                                                   "5",
                                                   "255",
                                                   "32766",
                                                   "32767",
                                                   "32768",
                                                   "32769",
                                                   "65535",
                                                   "65536",
                                                   "99999",
                                                   "2147483646",
                                                   "2147483647",
                                                   "2147483648",
                                                   "2147483649",
                                                   "4294967295",
                                                   "4294967296",
                                                   "16777216",
                                                   "16777217",
                                                   "16777219",
                                                   "999999999999999999",
                                                   "1000000000000000000",
                                                   "18446744073709551615",
                                                   "18446744073709551616",
                                                   "99999999999999999999999"};
  std::string text;
  if (random.Chance(50)) text.push_back(random.OneOf("+--"));
  if (random.Chance(20)) text.append(std::string(1 + random.Below(25), '0'));
  text.append(kIntegers[random.Below(std::size(kIntegers))]);
  // Gives the integer a decimal look before its suffix, as in 32767.% or 32767E0%.
  if (random.Chance(10)) text.append(random.Chance(50) ? "." : "E0");
  if (random.Chance(85)) {
    if (random.Chance(20)) text.push_back(random.OneOf(kBlanks));
    text.push_back(random.OneOf("%%&&!#"));
  }
  return text;
}

std::string RadixForm(FieldRandom& random) {
  static constexpr std::string_view kHexValues[] = {
      "0",        "1",        "7FFF",   "8000",     "FFFF",         "ffff",      "10000",
      "8001",     "FFFE",     "1234",   "7FFFFFFF", "80000000",     "FFFFFFFF",  "100000000",
      "FFFF0000", "FFFF8000", "ABCDEF", "0000FFFF", "00000000FFFF", "123456789", "FFFFFFFFF"};
  static constexpr std::string_view kOctalValues[] = {"0",
                                                      "17",
                                                      "77777",
                                                      "100000",
                                                      "177777",
                                                      "200000",
                                                      "7777777",
                                                      "17777777777",
                                                      "20000000000",
                                                      "37777777777",
                                                      "40000000000",
                                                      "377777777777",
                                                      "0000000000000177777"};
  std::string text = "&";
  bool hexadecimal = false;
  // Three in eight are hexadecimal, two have an octal letter, one is a bare & and two have some
  // other character. All but the first group take octal digits below.
  switch (random.Below(8)) {
    case 0:
    case 1:
    case 2:
      text.push_back(random.OneOf("Hh"));
      hexadecimal = true;
      break;
    case 3:
    case 4:
      text.push_back(random.OneOf("Oo"));
      break;
    case 5:
      break;
    default:
      text.push_back(random.OneOf("89GgXx .&+-"));  // not a radix letter
      break;
  }
  if (random.Chance(25)) text.push_back(random.OneOf("+--"));
  if (random.Chance(35)) {
    text.append(hexadecimal ? kHexValues[random.Below(std::size(kHexValues))]
                            : kOctalValues[random.Below(std::size(kOctalValues))]);
  } else {
    // Up to 14 digits, possibly none, so a prefix can stand alone.
    text.append(
        Digits(random, random.Below(15), hexadecimal ? "0123456789ABCDEFabcdef" : "01234567"));
  }
  if (random.Chance(50)) text.push_back(random.OneOf("%%&&!#"));
  return text;
}

std::string RandomJunk(FieldRandom& random) {
  return Digits(random, random.Below(25), "0123456789..+-eEdD&&hHoO!#%, \t\r\nxAFf");
}

}  // namespace

GeneratedField GenerateField(std::uint64_t seed) {
  FieldRandom random(seed);
  std::string field;
  std::size_t kind = random.Below(100);
  if (kind < 30) {
    field = StructuredDecimal(random);
  } else if (kind < 50) {
    field = BoundaryDecimal(random);
  } else if (kind < 62) {
    field = IntegerForm(random);
  } else if (kind < 82) {
    field = RadixForm(random);
  } else {
    field = RandomJunk(random);
  }
  // Fields that start with & skip this step, so they get no inner blanks and no second suffix
  // here; junk can still follow them.
  if (field.empty() || field[0] != '&') {
    if (random.Chance(20)) field = WithInnerBlanks(random, field);
    if (random.Chance(10)) field.append(std::string(1, random.OneOf("!#%&")));
  }
  if (random.Chance(40)) field.append(Junk(random));
  // Line entry skips spaces, tabs and line feeds before a field, so a field never starts so.
  std::size_t first = field.find_first_not_of(" \t\n");
  // An empty or all-blank field gives npos, which the minimum turns into the field's size, so
  // everything is erased and the field is empty.
  field.erase(0, std::min(first, field.size()));

  GeneratedField generated;
  if (random.Chance(10)) {
    generated.line = random.Chance(50) ? "1," : "&H1F, ";
    // The index just past the earlier field: 2 after "1,".
    generated.start = generated.line.size();
  }
  generated.line.append(field);
  // The cut falls in the field, since the prefix has at most 6 characters, so start stays valid.
  if (generated.line.size() > kLongestLine) generated.line.resize(kLongestLine);
  return generated;
}

// Adds 1 + n + n^2 and so on for n characters: 3 characters and length 2 give 1 + 3 + 9 = 13, so
// the valid indexes are 0 to 12. The sum must fit std::size_t.
std::size_t CountShortFields(std::string_view alphabet, std::size_t max_length) {
  std::size_t count = 1;
  std::size_t of_length = 1;
  for (std::size_t length = 1; length <= max_length; ++length) {
    of_length *= alphabet.size();
    count += of_length;
  }
  return count;
}

std::string ShortField(std::string_view alphabet, std::size_t index) {
  // Bijective numbering: 0 is the empty field, then all fields of length 1, then of length 2.
  std::string field;
  while (index > 0) {
    // Shifts the remainder to 0 to n - 1, so that "a" and "aa" are different fields. Over "ab",
    // index 4 becomes 3, gives 'b' and leaves 1, which gives 'a': "ab". The alphabet must not be
    // empty for an index above 0.
    --index;
    field.insert(field.begin(), alphabet[index % alphabet.size()]);
    index /= alphabet.size();
  }
  return field;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative, and shifting it would not give
    // a valid index into kHex.
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown.append("\\t");
    } else if (c == '\n') {
      shown.append("\\n");
    } else if (c == '\r') {
      shown.append("\\r");
    } else if (c == '\\') {
      // Doubled, so that a typed backslash and t cannot be mistaken for a tab in the message.
      shown.append("\\\\");
    } else if (byte < 0x20 || byte >= 0x7F) {
      shown.append("\\x");
      shown.push_back(kHex[byte >> 4]);
      shown.push_back(kHex[byte & 0xF]);
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

}  // namespace emecalc::checks

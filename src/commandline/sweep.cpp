#include "commandline/sweep.h"

#include <optional>

#include "linkbudget/quantity_names.h"
#include "numbers/number_field.h"

namespace emecalc {
namespace {

// coefficient * 10^exponent, exactly.
struct Decimal {
  std::int64_t coefficient = 0;
  int exponent = 0;
};

constexpr int kMostDigits = 18;        // a coefficient of 18 digits always fits
constexpr int kLargestExponent = 400;  // far beyond any single-precision value

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// [+-]digits[.digits][(E|e|D|d)[+-]digits], with a digit before or after the point, as the
// entry writes a decimal number. Zeros before the first and after the last significant digit
// count toward no limit: 1.000000000000000000 is 1.
std::optional<Decimal> ParseDecimal(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  Decimal value;
  int digits = 0;  // significant digits kept
  bool any_digit = false;
  bool after_point = false;
  // Zeros after the last significant digit so far, and those of them before the point: they
  // become digits only when a significant digit follows.
  int zeros = 0;
  int zeros_before_point = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    any_digit = true;
    if (value.coefficient == 0 && c == '0') {
      if (after_point) --value.exponent;
      continue;
    }
    if (c == '0') {
      ++zeros;
      if (!after_point) ++zeros_before_point;
      continue;
    }
    // The zeros held back are digits after all; those after the point shift it, as this one.
    digits += zeros + 1;
    if (digits > kMostDigits) return std::nullopt;
    value.exponent -= zeros - zeros_before_point;
    for (; zeros > 0; --zeros) value.coefficient *= 10;
    zeros_before_point = 0;
    value.coefficient = value.coefficient * 10 + (c - '0');
    if (after_point) --value.exponent;
  }
  if (!any_digit) return std::nullopt;
  value.exponent += zeros_before_point;  // the trailing zeros of the whole part scale it
  if (at < text.size() && IsExponentLetter(text[at])) {
    ++at;
    bool negative_exponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      negative_exponent = text[at++] == '-';
    if (at == text.size()) return std::nullopt;
    int exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      exponent = exponent * 10 + (text[at] - '0');
      if (exponent > kLargestExponent) return std::nullopt;
    }
    value.exponent += negative_exponent ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;
  if (value.coefficient == 0) value.exponent = 0;
  if (negative) value.coefficient = -value.coefficient;
  return value;
}

// The coefficient of the value at a lower exponent; nothing when it no longer fits.
std::optional<std::int64_t> At(const Decimal& value, int exponent) {
  std::int64_t coefficient = value.coefficient;
  // A zero may already have a lower exponent than the one asked for; the loop then does not run,
  // and 0 is right at any exponent.
  for (int e = value.exponent; e > exponent; --e)
    if (__builtin_mul_overflow(coefficient, 10, &coefficient)) return std::nullopt;
  return coefficient;
}

std::string Digits(std::int64_t magnitude) { return std::to_string(magnitude); }

// Zeros that plain notation may add before or after the digits; beyond them the value is
// written with an exponent (1E+30, 2.5E-09).
constexpr int kMostPaddingZeros = 6;

}  // namespace

UsageCheck ParseSweep(std::string_view argument, Sweep& sweep) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos)
    return UsageError{"--sweep takes NAME=FROM:TO:STEP, not '" + std::string(argument) + "'"};
  const std::string_view name = argument.substr(0, equals);
  sweep.quantity = FindQuantity(name);
  if (sweep.quantity == 0)
    return UsageError{"--sweep: no quantity '" + std::string(name) +
                      "' (a name such as tx_power_w, or 1 to 9)"};
  const std::string start = "--sweep " + std::string(QuantityName(sweep.quantity)) + ": ";
  std::string_view rest = argument.substr(equals + 1);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = rest.find(':');
    if ((colon == std::string_view::npos) != (i == 2))
      return UsageError{start + "'" + std::string(argument.substr(equals + 1)) +
                        "' is not FROM:TO:STEP"};
    parts[i] = rest.substr(0, colon);
    if (colon != std::string_view::npos) rest.remove_prefix(colon + 1);
  }
  Decimal values[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<Decimal> value = ParseDecimal(parts[i]);
    if (!value)
      return UsageError{start + "'" + std::string(parts[i]) + "' is not a decimal number"};
    values[i] = *value;
  }
  const Decimal& step = values[2];
  if (step.coefficient == 0) return UsageError{start + "the step is 0"};
  int exponent = values[0].exponent;
  for (const Decimal& value : values)
    if (value.coefficient != 0 && value.exponent < exponent) exponent = value.exponent;
  const std::optional<std::int64_t> from = At(values[0], exponent);
  const std::optional<std::int64_t> to = At(values[1], exponent);
  const std::optional<std::int64_t> by = At(values[2], exponent);
  std::int64_t span = 0;
  if (!from || !to || !by || __builtin_sub_overflow(*to, *from, &span))
    return UsageError{start + "the numbers are too far apart in scale to step exactly"};
  if ((span < 0 && *by > 0) || (span > 0 && *by < 0))
    return UsageError{start + "no value from " + std::string(parts[0]) + " to " +
                      std::string(parts[1]) + " in steps of " + std::string(parts[2])};
  const std::int64_t steps = span / *by;  // both of one sign: the whole steps that fit
  if (steps >= kMostSweepSteps)
    return UsageError{start + "more than " + std::to_string(kMostSweepSteps) + " steps"};
  sweep.from = *from;
  sweep.step = *by;
  sweep.exponent = exponent;
  sweep.count = static_cast<long>(steps) + 1;
  for (const long k : {0L, sweep.count - 1}) {
    const std::string text = SweepValueText(sweep, k);
    if (ReadNumberField(text).status != FieldStatus::Ok)
      return UsageError{start + "the value " + text + " is beyond the range: Overflow"};
  }
  return {};
}

std::string SweepValueText(const Sweep& sweep, long k) {
  std::int64_t coefficient = sweep.from + static_cast<std::int64_t>(k) * sweep.step;
  // Zero has to leave here, because the loop below would divide it by 10 forever.
  if (coefficient == 0) return "0";
  int exponent = sweep.exponent;
  while (coefficient % 10 == 0) {
    coefficient /= 10;
    ++exponent;
  }
  const std::string sign = coefficient < 0 ? "-" : "";
  const std::string digits = Digits(coefficient < 0 ? -coefficient : coefficient);
  const int count = static_cast<int>(digits.size());
  if (exponent >= 0 && exponent <= kMostPaddingZeros)
    return sign + digits + std::string(static_cast<std::size_t>(exponent), '0');
  // The point falls inside the digits: 225 with exponent -2 becomes 2.25.
  if (exponent < 0 && count > -exponent)
    return sign + digits.substr(0, static_cast<std::size_t>(count + exponent)) + "." +
           digits.substr(static_cast<std::size_t>(count + exponent));
  // Zeros go between the point and the digits: 5 with exponent -2 needs one, giving 0.05.
  if (exponent < 0 && -exponent - count <= kMostPaddingZeros)
    return sign + "0." + std::string(static_cast<std::size_t>(-exponent - count), '0') + digits;
  // Exponent notation, as the screens write it: one digit before the point, two or more in
  // the exponent.
  const int power = exponent + count - 1;
  // For 25 with exponent -10, power is -10 + 2 - 1 = -9, and the text becomes 2.5E-09.
  const int magnitude = power < 0 ? -power : power;
  std::string text = sign + digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  return text + (power < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

}  // namespace emecalc

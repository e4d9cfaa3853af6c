/*
 * Reads one field by trying the plain-decimal scan first and falling back to the general number
 * syntax for blanks, exponents, suffixes and radix forms.
 */
#include "numbers/number_field.h"

#include <cstddef>

#include "numbers/number_parse.h"

namespace emecalc {
namespace {

bool IsFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::size_t SkipFieldBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsFieldBlank(text[at])) ++at;
  return at;
}

FieldResult ReadNumberField(std::string_view field) {
  if (PlainDecimal plain; ParsePlainDecimal(field, plain))
    return {plain.value, FieldStatus::Ok, ShownPart(field, plain)};
  const std::size_t start = SkipFieldBlanks(field, 0);
  if (start == field.size()) return {0.0f, FieldStatus::Ok, {}};
  const ParseResult number = ParseNumber(field, start);
  if (number.status == ParseStatus::Overflow) return {0.0f, FieldStatus::Overflow, {}};
  if (number.status == ParseStatus::TypeMismatch) return {0.0f, FieldStatus::TypeMismatch, {}};
  // number.used counts from start, so their sum is where the number ended: in "12 x" that is the
  // x, hence NotANumber.
  if (SkipFieldBlanks(field, start + number.used) != field.size())
    return {0.0f, FieldStatus::NotANumber, {}};
  return {number.value, FieldStatus::Ok, {}};
}

}  // namespace emecalc

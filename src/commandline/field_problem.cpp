#include "commandline/field_problem.h"

namespace emecalc {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text with its one comma made a point, when that reads as a number: the decimal comma of
// a spreadsheet in many locales. Empty otherwise.
std::string WithDecimalPoint(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
    return {};
  std::string pointed(text);
  pointed[comma] = '.';
  return ReadNumberField(pointed).status == FieldStatus::Ok ? pointed : std::string();
}

}  // namespace

std::string ValueProblem(int index, std::string_view text, FieldStatus status) {
  const std::string_view shown = TrimBlanks(text);
  const std::string start = "value " + std::to_string(index) + " (" + std::string(shown) + ")";
  switch (status) {
    case FieldStatus::Overflow:
      return start + ": Overflow";
    case FieldStatus::TypeMismatch:
      return start + ": Type mismatch";
    case FieldStatus::NotANumber:
    case FieldStatus::Ok:
      break;
  }
  if (const std::string pointed = WithDecimalPoint(shown); !pointed.empty())
    return start + " has a decimal comma: write " + pointed;
  return start + " is not a number";
}

}  // namespace emecalc

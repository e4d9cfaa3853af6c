#include "console/line_entry.h"

#include <optional>

#include "console/line_editor.h"
#include "console/screen_output.h"
#include "numbers/number_field.h"

namespace emecalc {
namespace {

constexpr std::string_view kQuestionMark = "? ";
constexpr std::string_view kRedoFromStart = "Redo from start";
constexpr std::string_view kOverflowMessage = "Overflow";
constexpr std::string_view kTypeMismatchMessage = "Type mismatch";

// The prompt and "? " where the cursor stands (no line-fit test), the edited line, and a new
// line from the row the cursor was on when Enter was pressed.
Task<std::string> TakeLine(Console& console, std::string_view prompt) {
  WriteCharacters(console, prompt);
  WriteCharacters(console, kQuestionMark);
  std::string line = co_await EditLine(console);
  NewLine(console);
  co_return line;
}

// The answer to a rejected line: the number's message on its own row where there is one, then
// "Redo from start", leaving the cursor in column 1 for the prompt.
void RejectLine(Console& console, std::string_view message = {}) {
  if (!message.empty()) {
    NewLine(console);
    WriteText(console, message);
  }
  NewLine(console);
  WriteText(console, kRedoFromStart);
  NewLine(console);
}

// The text field of a line, or nothing when the line does not have the form of one field.
std::optional<std::string> TextField(std::string_view line) {
  const std::size_t start = SkipFieldBlanks(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return std::string(line.substr(start + 1));
    if (SkipFieldBlanks(line, close + 1) != line.size()) return std::nullopt;
    return std::string(line.substr(start + 1, close - start - 1));
  }
  std::string_view field = line.substr(start);
  if (field.find(',') != std::string_view::npos) return std::nullopt;  // a second field
  const std::size_t last = field.find_last_not_of(' ');
  field = last == std::string_view::npos ? std::string_view{} : field.substr(0, last + 1);
  return std::string(field);
}

}  // namespace

Task<float> ReadNumber(Console& console, std::string_view prompt) {
  for (;;) {
    const FieldResult field = ReadNumberField(co_await TakeLine(console, prompt));
    switch (field.status) {
      case FieldStatus::Ok:
        co_return field.value;
      case FieldStatus::Overflow:
        RejectLine(console, kOverflowMessage);
        break;
      case FieldStatus::TypeMismatch:
        RejectLine(console, kTypeMismatchMessage);
        break;
      case FieldStatus::NotANumber:
        RejectLine(console);
        break;
    }
  }
}

Task<std::string> ReadText(Console& console, std::string_view prompt) {
  for (;;) {
    const std::string line = co_await TakeLine(console, prompt);
    if (std::optional<std::string> field = TextField(line)) co_return *field;
    RejectLine(console);
  }
}

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace emecalc

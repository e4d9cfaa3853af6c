#include "commandline/batch_line.h"

#include <array>
#include <cstddef>

#include "commandline/field_problem.h"
#include "linkbudget/station.h"
#include "numbers/number_field.h"
#include "numbers/number_parse.h"

namespace emecalc {
namespace {

// Between the fields of a line without a semicolon or a comma: spaces and tabs.
bool IsSeparatingBlank(char c) { return c == ' ' || c == '\t'; }

bool IsCopiedUnchanged(std::string_view line) {
  for (const char c : line) {
    if (!IsSeparatingBlank(c)) return c == '#';
  }
  return true;
}

// The fields of a line, as views into it. Stops keeping them past nine, but goes on counting.
struct Fields {
  std::array<std::string_view, kParameterCount> text;
  std::size_t count = 0;
};

void AddField(Fields& fields, std::string_view field) {
  if (fields.count < fields.text.size()) fields.text[fields.count] = field;
  ++fields.count;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

Fields SplitAt(std::string_view line, char separator) {
  Fields fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(separator, start);
    if (at == std::string_view::npos) {
      // One separator after the ninth value, as spreadsheets end a row, adds no field.
      const std::string_view last = line.substr(start);
      if (fields.count != static_cast<std::size_t>(kParameterCount) || !IsBlank(last))
        AddField(fields, last);
      return fields;
    }
    AddField(fields, line.substr(start, at - start));
    start = at + 1;
  }
}

Fields SplitAtBlanks(std::string_view line) {
  Fields fields;
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && IsSeparatingBlank(line[at])) ++at;
    if (at == line.size()) return fields;
    const std::size_t start = at;
    while (at < line.size() && !IsSeparatingBlank(line[at])) ++at;
    AddField(fields, line.substr(start, at - start));
  }
}

Fields SplitFields(std::string_view line) {
  if (line.find(';') != std::string_view::npos) return SplitAt(line, ';');
  if (line.find(',') != std::string_view::npos) return SplitAt(line, ',');
  return SplitAtBlanks(line);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// A field without the blanks around it and without the double quotes around that, as
// spreadsheets write a cell held as text ("500"); any other field as it is.
std::string_view Unquoted(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string_view::npos) return field;
  const std::string_view trimmed = field.substr(first, field.find_last_not_of(" \t") - first + 1);
  if (trimmed.size() < 2 || trimmed.front() != '"' || trimmed.back() != '"') return field;
  return trimmed.substr(1, trimmed.size() - 2);
}

// A word that programs write for a missing or infinite number (NaN, NA, N/A, Inf, null): a
// value that cannot be read, not a column's name.
bool SpellsAMissingNumber(std::string_view word) {
  static constexpr std::string_view kSpellings[] = {"nan",      "na",   "n/a", "inf",
                                                    "infinity", "null", "none"};
  const std::size_t first = word.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  word = word.substr(first, word.find_last_not_of(" \t") - first + 1);
  for (const std::string_view spelling : kSpellings) {
    if (word.size() != spelling.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < word.size(); ++i) {
      const char c = word[i];
      same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == spelling[i];
    }
    if (same) return true;
  }
  return false;
}

// A column name: it begins with a letter (or a quote, as spreadsheets quote their texts) and does
// not read as a number, so that E or D, which read as 0, never make a station a header.
bool IsName(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" \t\"");
  return first != std::string_view::npos && IsLetter(field[first]) &&
         ReadNumberField(field).status != FieldStatus::Ok;
}

// Nine names, of which at least one is more than a missing number's spelling.
bool IsHeader(const Fields& fields) {
  if (fields.count != static_cast<std::size_t>(kParameterCount)) return false;
  bool any_word = false;
  for (const std::string_view field : fields.text) {
    if (!IsName(field)) return false;
    any_word = any_word || !SpellsAMissingNumber(Unquoted(field));
  }
  return any_word;
}

// The station of a line of nine plain decimals separated by commas, the line most batches are
// made of, made in `record` in place of what it held; false for any other line, which the
// general reading below takes. Such a line is no comment, no header (a name begins with a letter),
// has no semicolon and no blank, so the general reading would split it at its commas the same way
// and read each field as this plain decimal.
bool SolvePlainLine(std::string_view line, StationRecord& record) {
  StationParameters values;
  values[0] = 0;
  std::size_t at = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kParameterCount); ++i) {
    PlainDecimal plain;
    const std::size_t end = ScanPlainDecimal(line, at, plain);
    const bool last = i == static_cast<std::size_t>(kParameterCount);
    if (end == at || (last ? end != line.size() : end == line.size() || line[end] != ',')) {
      return false;
    }
    values[i] = plain.value;
    record.typed[i] = ShownPart(line.substr(at), plain);
    at = end + 1;
  }
  record.typed[0] = {};
  const StationSolution solution = SolveStation(values);
  FillRecord(solution, record);
  record.typed[static_cast<std::size_t>(solution.unknown)] = {};  // solved, or left out
  return true;
}

}  // namespace

BatchLine SolveBatchLine(std::string_view line) {
  BatchLine result;
  SolveBatchLine(line, result);
  return result;
}

void SolveBatchLine(std::string_view line, BatchLine& result) {
  result.kind = BatchLineKind::Station;
  if (SolvePlainLine(line, result.record)) return;
  result = BatchLine{};  // what the plain reading found before it gave up goes
  if (IsCopiedUnchanged(line)) return;
  const Fields fields = SplitFields(line);
  if (IsHeader(fields)) {
    result.kind = BatchLineKind::Header;
    return;
  }
  result.kind = BatchLineKind::Station;
  StationRecord& record = result.record;
  if (fields.count != static_cast<std::size_t>(kParameterCount)) {
    record.error = std::to_string(kParameterCount) + " values needed, " +
                   std::to_string(fields.count) + " found";
    return;
  }
  StationParameters values{};
  std::array<std::string_view, kParameterCount + 1> typed{};
  ParameterIndex last_negative = 0;  // the unknown as far as the values read tell
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    const std::string_view text = Unquoted(fields.text[static_cast<std::size_t>(i - 1)]);
    const FieldResult field = ReadNumberField(text);
    if (field.status != FieldStatus::Ok) {
      if (record.error.empty()) record.error = ValueProblem(i, text, field.status);
      continue;
    }
    values[static_cast<std::size_t>(i)] = field.value;
    typed[static_cast<std::size_t>(i)] = field.shown;
    record.shown[static_cast<std::size_t>(i)] = true;
    if (field.value < 0) last_negative = i;
  }
  // The unknown's text goes: it is solved, or left out.
  typed[static_cast<std::size_t>(last_negative)] = {};
  if (!record.error.empty()) {
    record.values = values;
    record.typed = typed;
    record.shown[static_cast<std::size_t>(last_negative)] = false;  // element 0 is never shown
    return;
  }
  record = RecordOf(SolveStation(values));
  record.typed = typed;
}

void AppendBatchLine(OutputFormat format, long number, std::string_view line,
                     const BatchLine& result, std::string& out) {
  if (result.kind == BatchLineKind::Station) {
    AppendStation(format, number, result.record, out);
  } else if (format == OutputFormat::Csv) {
    out += line;
    out += '\n';
  }
}

}  // namespace emecalc

#include "commandline/batch_line.h"

#include <array>
#include <cstddef>

#include "commandline/field_problem.h"
#include "commandline/station_solve.h"
#include "linkbudget/station.h"
#include "numbers/number_field.h"
#include "runtime/run_time_error.h"

namespace emecalc {
namespace {

// Between the fields of a line without a comma: spaces and tabs.
bool IsSeparatingBlank(char c) { return c == ' ' || c == '\t'; }

bool IsCopiedUnchanged(std::string_view line) {
  for (const char c : line) {
    if (!IsSeparatingBlank(c)) return c == '#';
  }
  return true;
}

// The fields of a line: split at each comma when it has one (blanks inside a field are then
// the number syntax's own), else at each run of blanks. Stops counting past nine + 1.
struct Fields {
  std::array<std::string_view, kParameterCount> text;
  std::size_t count = 0;
};

void AddField(Fields& fields, std::string_view field) {
  if (fields.count < fields.text.size()) fields.text[fields.count] = field;
  ++fields.count;
}

Fields SplitAtCommas(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      AddField(fields, line.substr(start));
      return fields;
    }
    AddField(fields, line.substr(start, comma - start));
    start = comma + 1;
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

// The nine columns; a column whose index is in neither shown nor solved is left empty.
void AppendColumns(std::string& out, const StationParameters& values,
                   const std::array<bool, kParameterCount + 1>& shown) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (i > 1) out += ',';
    if (shown[static_cast<std::size_t>(i)])
      AppendPlainNumber(out, values[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

void AppendEmptyStation(std::string& out) { out.append(kParameterCount - 1, ','); }

std::string SolveBatchLine(std::string_view line, std::string& out) {
  if (IsCopiedUnchanged(line)) {
    out += line;
    return {};
  }
  const Fields fields =
      line.find(',') != std::string_view::npos ? SplitAtCommas(line) : SplitAtBlanks(line);
  if (fields.count != static_cast<std::size_t>(kParameterCount)) {
    AppendEmptyStation(out);
    return std::to_string(kParameterCount) + " values needed, " + std::to_string(fields.count) +
           " found";
  }
  StationParameters values{};
  std::array<bool, kParameterCount + 1> shown{};
  std::string problem;
  ParameterIndex last_negative = 0;  // the unknown as far as the values read tell
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    const FieldResult field = ReadNumberField(fields.text[static_cast<std::size_t>(i - 1)]);
    if (field.status != FieldStatus::Ok) {
      if (problem.empty())
        problem = "value " + std::to_string(i) + ": " + std::string(FieldProblem(field.status));
      continue;
    }
    values[static_cast<std::size_t>(i)] = field.value;
    shown[static_cast<std::size_t>(i)] = true;
    if (field.value < 0) last_negative = i;
  }
  if (!problem.empty()) {
    shown[static_cast<std::size_t>(last_negative)] = false;  // element 0 is never shown
    AppendColumns(out, values, shown);
    return problem;
  }
  const StationSolution solution = SolveStation(values);
  if (solution.unknown == 0) {
    AppendColumns(out, values, shown);
    return "none of the nine values is negative: nothing to solve";
  }
  if (solution.failure) {
    shown[static_cast<std::size_t>(solution.unknown)] = false;
    AppendColumns(out, values, shown);
    return std::string(ErrorMessage(*solution.failure));
  }
  AppendColumns(out, solution.values, shown);
  return {};
}

}  // namespace emecalc

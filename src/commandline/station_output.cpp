#include "commandline/station_output.h"

#include "linkbudget/failure_cause.h"
#include "linkbudget/quantity_names.h"
#include "numbers/number_format.h"

namespace emecalc {
namespace {

bool Shown(const StationRecord& record, ParameterIndex i) {
  return record.shown[static_cast<std::size_t>(i)];
}

std::string ValueText(const StationRecord& record, ParameterIndex i) {
  return PlainNumber(record.values[static_cast<std::size_t>(i)]);
}

// A value's text as a JSON number: the screen's digits, with the 0 that JSON needs before a
// leading point. Values that are not finite never reach the output; should one, it is null.
void AppendJsonNumber(std::string& out, const std::string& text) {
  if (text.find('#') != std::string::npos) {
    out += "null";
    return;
  }
  const bool negative = !text.empty() && text.front() == '-';
  const std::size_t digits = negative ? 1 : 0;
  if (negative) out += '-';
  if (text.size() > digits && text[digits] == '.') out += '0';
  out.append(text, digits);
}

// A text as a JSON string. Control characters are escaped; bytes that are not UTF-8 (a batch
// file may hold anything) become U+FFFD, so that every line is strict JSON.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4U];
      out += kHex[c & 0xFU];
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // A UTF-8 sequence: its length from the first byte, its continuation bytes 10xxxxxx,
      // no overlong form, no surrogate, nothing above U+10FFFF.
      const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                                 : c >= 0xE0 && c <= 0xEF ? 3
                                 : c >= 0xF0 && c <= 0xF4 ? 4
                                                          : 0;
      bool valid = length != 0 && i + length <= text.size();
      for (std::size_t k = 1; valid && k < length; ++k)
        valid = (static_cast<unsigned char>(text[i + k]) & 0xC0U) == 0x80U;
      if (valid && length >= 3) {
        const auto second = static_cast<unsigned char>(text[i + 1]);
        valid = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
                !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
      }
      if (valid) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        out += "\\ufffd";
        ++i;
      }
    }
  }
  out += '"';
}

void AppendCsv(const StationRecord& record, std::string& out) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (i > 1) out += ',';
    if (Shown(record, i)) AppendPlainNumber(out, record.values[static_cast<std::size_t>(i)]);
  }
  out += '\n';
}

void AppendJson(long line, const StationRecord& record, std::string& out) {
  out += "{\"line\": " + std::to_string(line);
  if (record.solved != 0) {
    out += ", \"solved\": ";
    AppendJsonString(out, QuantityName(record.solved));
  } else {
    out += ", \"error\": ";
    AppendJsonString(out, record.error);
    if (!record.cause.empty()) {
      out += ", \"cause\": ";
      AppendJsonString(out, record.cause);
    }
  }
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (!Shown(record, i)) continue;
    out += ", \"";
    out += QuantityName(i);
    out += "\": ";
    AppendJsonNumber(out, ValueText(record, i));
  }
  out += "}\n";
}

void AppendText(long line, const StationRecord& record, std::string& out) {
  if (record.solved == 0) out += std::to_string(line) + ": " + ProblemText(record) + "\n";
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (!Shown(record, i)) continue;
    out += ParameterLabel(i);
    out += ' ';
    out += ValueText(record, i);
    if (i == record.solved) out += " (solved)";
    out += '\n';
  }
  out += '\n';
}

}  // namespace

StationRecord RecordOf(const StationSolution& solution) {
  StationRecord record;
  record.values = solution.values;
  record.shown.fill(true);
  record.shown[0] = false;
  if (solution.unknown == 0) {
    record.error = "none of the nine values is negative: nothing to solve";
  } else if (solution.failure) {
    record.shown[static_cast<std::size_t>(solution.unknown)] = false;
    record.error = ErrorMessage(solution.failure->error);
    record.cause = FailureCause(solution);
  } else {
    record.solved = solution.unknown;
  }
  return record;
}

std::string ProblemText(const StationRecord& record) {
  return record.cause.empty() ? record.error : record.error + ": " + record.cause;
}

void AppendHeaderLine(std::string& out) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (i > 1) out += ',';
    out += QuantityName(i);
  }
}

void AppendStation(OutputFormat format, long line, const StationRecord& record, std::string& out) {
  switch (format) {
    case OutputFormat::Csv:
      AppendCsv(record, out);
      return;
    case OutputFormat::Json:
      AppendJson(line, record, out);
      return;
    case OutputFormat::Text:
      AppendText(line, record, out);
      return;
  }
}

}  // namespace emecalc

#include "commandline/station_output.h"

#include <algorithm>

#include "commandline/quoted_bytes.h"
#include "linkbudget/failure_cause.h"
#include "linkbudget/quantity_names.h"
#include "numbers/number_format.h"

namespace emecalc {
namespace {

bool Shown(const StationRecord& record, ParameterIndex i) {
  return record.shown[static_cast<std::size_t>(i)];
}

// The text of a value that stands in the output, as the screens show it.
void AppendValue(std::string& out, const StationRecord& record, ParameterIndex i) {
  const auto at = static_cast<std::size_t>(i);
  if (record.typed[at].empty()) {
    AppendPlainNumber(out, record.values[at]);
    return;
  }
  if (record.values[at] < 0) out += '-';
  out += record.typed[at];
}

std::string ValueText(const StationRecord& record, ParameterIndex i) {
  std::string text;
  AppendValue(text, record, i);
  return text;
}

// A value's text as a JSON number: the screen's digits, with the 0 that JSON needs before a
// leading point. Values that are not finite never reach the output; should one, it is null.
void AppendJsonNumber(std::string& out, const std::string& text) {
  // A '#' in the digits marks a value that is not finite, for which JSON has no number.
  if (text.find('#') != std::string::npos) {
    out += "null";
    return;
  }
  // The sign is taken off first so that the 0 lands between it and the point: "-.5" becomes
  // "-0.5", and "12" stays as it is.
  const bool negative = !text.empty() && text.front() == '-';
  const std::size_t digits = negative ? 1 : 0;
  if (negative) out += '-';
  if (text.size() > digits && text[digits] == '.') out += '0';
  out.append(text, digits);
}

// A control character below U+0100 as JSON escapes it: \u001b.
void AppendControlEscape(std::string& out, unsigned char code) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[code >> 4U];
  out += kHex[code & 0xFU];
}

// A text as a JSON string. Control characters (C0, DEL and C1) are escaped; bytes that are not
// UTF-8 (a batch file may hold anything) become U+FFFD, so that every line is strict JSON.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      AppendControlEscape(out, c);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      const std::size_t length = Utf8SequenceLength(text, i);
      const auto second = static_cast<unsigned char>(length == 2 ? text[i + 1] : 0);
      if (c == 0xC2 && second >= 0x80 && second < 0xA0) {
        AppendControlEscape(out, second);  // a C1 control, U+0080 to U+009F
        i += 2;
      } else if (length != 0) {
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

// The CSV line of a station, written in place: at most nine values of at most
// kLongestNumberText characters each (a typed text is the text FormatNumber would give), the
// commas between them and the line end.
void AppendCsv(const StationRecord& record, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + kParameterCount * (kLongestNumberText + 1));
  char* const begin = out.data() + start;
  char* at = begin;
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (i > 1) *at++ = ',';
    if (!Shown(record, i)) continue;
    const auto index = static_cast<std::size_t>(i);
    const std::string_view typed = record.typed[index];
    if (typed.empty()) {
      at += PlainNumberInto(record.values[index], at);
      continue;
    }
    if (record.values[index] < 0) *at++ = '-';
    at = std::copy(typed.begin(), typed.end(), at);
  }
  *at++ = '\n';
  out.resize(start + static_cast<std::size_t>(at - begin));
}

void AppendJson(long line, const StationRecord& record, std::string& out) {
  out += "{\"line\": " + std::to_string(line);
  // An object has either "solved" or "error", so a reader can tell the two outcomes apart by the
  // key.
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
    // Unlike CSV, where the place stays empty, a hidden value loses its key as well.
    if (!Shown(record, i)) continue;
    out += ", \"";
    out += QuantityName(i);
    out += "\": ";
    AppendJsonNumber(out, ValueText(record, i));
  }
  out += "}\n";
}

void AppendText(long line, const StationRecord& record, std::string& out) {
  if (record.solved == 0)
    out += std::to_string(line) + ": " + QuotedBytes(ProblemText(record)) + "\n";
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
  FillRecord(solution, record);
  return record;
}

void FillRecord(const StationSolution& solution, StationRecord& record) {
  record.values = solution.values;
  record.shown.fill(true);
  record.shown[0] = false;
  record.solved = 0;
  record.error.clear();
  record.cause.clear();
  if (solution.unknown == 0) {
    record.error = "none of the nine values is negative: nothing to solve";
  } else if (solution.failure) {
    record.shown[static_cast<std::size_t>(solution.unknown)] = false;
    record.error = ErrorMessage(solution.failure->error);
    record.cause = FailureCause(solution);
  } else {
    record.solved = solution.unknown;
  }
}

std::string ProblemText(const StationRecord& record) {
  // A record without a cause gives no trailing colon.
  return record.cause.empty() ? record.error : record.error + ": " + record.cause;
}

void AppendHeaderLine(std::string& out) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (i > 1) out += ',';
    out += QuantityName(i);
  }
}

void AppendStation(OutputFormat format, long line, const StationRecord& record, std::string& out) {
  // The line number goes to JSON and text only, as a CSV line has no field for it.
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

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "linkbudget/station.h"
#include "linkbudget/station_solve.h"

namespace emecalc {

// The forms of the command line's output.
enum class OutputFormat {
  Csv,   // the nine values separated by commas, the solved one in its place
  Json,  // JSON Lines: one object a station
  Text,  // each value on a line of its own after its label, for reading
};

// How the stations are written.
struct OutputOptions {
  OutputFormat format = OutputFormat::Csv;
  bool header = false;  // CSV: a line of the nine names first
};

// One station as the output shows it: solved, or failed with the values that were read.
struct StationRecord {
  StationParameters values{};
  std::array<bool, kParameterCount + 1> shown{};  // the values that stand in the output
  // A known value's text as its line gave it, where that is what FormatNumber shows (see
  // FieldResult::shown): written in its place, after a minus sign for a negative value. A view
  // into the line, good while the line is; empty for every other value.
  std::array<std::string_view, kParameterCount + 1> typed{};
  ParameterIndex solved = 0;  // 0 when the station failed
  std::string error;  // why it failed: "Illegal function call", "value 8 (5O) is not a number"
  std::string cause;  // a failed solve's cause (see FailureCause), else empty
};

// The record of a solve: the solved station, or the failure with its cause and the known values.
StationRecord RecordOf(const StationSolution& solution);

// The same record made in `record`, in place of what it held, but for `typed`, which it keeps
// (a batch line fills it in while it reads the values).
void FillRecord(const StationSolution& solution, StationRecord& record);

// "error: cause", or the error alone when it has no cause.
std::string ProblemText(const StationRecord& record);

// The nine names separated by commas, without a line end: the header of the CSV form.
void AppendHeaderLine(std::string& out);

// The station of input line (or step) `line` in the format, with its line end: one line in
// CSV and JSON, nine lines and a blank one in text (a failure's line first).
void AppendStation(OutputFormat format, long line, const StationRecord& record, std::string& out);

}  // namespace emecalc

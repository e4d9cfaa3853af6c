#pragma once

#include <string>
#include <string_view>

#include "commandline/station_output.h"

namespace emecalc {

// What one line of a batch holds.
enum class BatchLineKind {
  Copied,   // blank, or a comment: its first character after blanks is '#'
  Header,   // nine fields that are all names, none a number: a spreadsheet's header row
  Station,  // anything else: a station, solved or failed
};

struct BatchLine {
  BatchLineKind kind = BatchLineKind::Copied;
  StationRecord record;  // for a station
};

// Reads and solves one line of a batch (without its line end). The fields are separated by
// semicolons on a line that has one, else by commas on a line that has one (blanks inside a
// field are then the number syntax's own), else by runs of blanks. A station that cannot be
// read keeps the values that were read, except the last negative one (its unknown).
BatchLine SolveBatchLine(std::string_view line);

// The same into `result`, in place of what it held: a batch keeps one for all of its lines.
void SolveBatchLine(std::string_view line, BatchLine& result);

// The output of the line in the format: a copied line and a header are written as they are in
// CSV and left out of the other formats; a station as AppendStation writes it.
void AppendBatchLine(OutputFormat format, long number, std::string_view line,
                     const BatchLine& result, std::string& out);

}  // namespace emecalc

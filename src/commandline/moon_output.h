#pragma once

#include <string>

#include "astronomy/moon_columns.h"
#include "astronomy/moon_windows.h"
#include "commandline/station_output.h"

namespace emecalc {

// The names of the row's columns separated by commas, without a line end: the CSV header.
void AppendMoonHeader(const MoonRow& row, std::string& out);

// The row in the format, with its line end: one line of CSV or JSON, or a labelled line for
// each column and a blank line in text.
void AppendMoonRow(OutputFormat format, const MoonRow& row, std::string& out);

// The same for the windows of --windows: start_utc, end_utc and duration_s.
void AppendWindowHeader(std::string& out);
void AppendWindow(OutputFormat format, const MoonWindow& window, std::string& out);

}  // namespace emecalc

#pragma once

#include <optional>
#include <string>

#include "astronomy/moon_view.h"
#include "astronomy/moon_windows.h"
#include "astronomy/utc_time.h"
#include "commandline/station_output.h"

namespace emecalc {

// One row of --moon: the Moon from the station (and the DX station) at one time.
struct MoonRow {
  UtcInstant time;
  MoonView view;
  std::optional<MoonView> dx;           // with --dx
  std::optional<double> frequency_mhz;  // with --frequency: the path losses and Doppler shifts
};

// The names of the row's columns separated by commas, without a line end: the CSV header.
void AppendMoonHeader(const MoonRow& row, std::string& out);

// The row in the format, with its line end: one line of CSV or JSON, or a labelled line for
// each column and a blank line in text.
void AppendMoonRow(OutputFormat format, const MoonRow& row, std::string& out);

// The same for the windows of --windows: start_utc, end_utc and duration_s.
void AppendWindowHeader(std::string& out);
void AppendWindow(OutputFormat format, const MoonWindow& window, std::string& out);

// The path loss as the solve takes it: the echo's, or the two stations' with a DX station,
// with 7 significant digits, as the rows write it.
std::string PathLossText(const MoonRow& row);

}  // namespace emecalc

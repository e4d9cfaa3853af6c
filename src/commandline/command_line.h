#pragma once

#include <string>
#include <vector>

#include "commandline/moon_request.h"
#include "commandline/station_output.h"
#include "commandline/sweep.h"
#include "linkbudget/station.h"
#include "runtime/program_exit.h"

namespace emecalc {

// What the arguments ask the program to do.
enum class ProgramForm {
  Dialogue,      // no option and no argument: the interactive screens
  Help,          // -h, --help
  Version,       // -V, --version
  SolveStation,  // --solve with nine values, once or swept
  SolveBatch,    // --solve with no value, or with files
  Moon,          // --moon: the Moon's rows or windows for a station
  UsageError,    // the arguments cannot be used; usage_error names why
};

struct CommandLine {
  ProgramForm form = ProgramForm::Dialogue;
  StationParameters station{};     // SolveStation: the nine values, indexed 1 to 9
  ParameterIndex unknown = 0;      // SolveStation: the last negative of the nine
  std::vector<std::string> files;  // SolveBatch: the files in order, "-" for standard input
  OutputOptions output;            // SolveStation and SolveBatch
  // SolveStation: --format or --header was given, so the whole station is written in the
  // format; without either the solved value alone is.
  bool whole_station = false;
  std::vector<Sweep> sweeps;  // SolveStation: none, one, or two for a grid (the second fastest)
  // SolveStation: the fourth value was written moon, the path loss of the Moon's rows.
  bool path_loss_from_moon = false;
  MoonRequest moon;        // Moon, and SolveStation with path_loss_from_moon
  UsageError usage_error;  // UsageError: the one line naming the problem
};

// Reads the arguments with getopt_long: options up to the first operand or "--"; an argument
// that begins with a minus sign and a digit or a point is a negative value, so it ends the
// options too. After --solve, nine operands of which at least eight read as numbers, or a
// first operand that reads as a number (anything but "-"), make the nine-value form; otherwise
// the operands are files; the fourth of nine may be moon. --moon takes no operand.
CommandLine ParseCommandLine(int argc, char* argv[]);

}  // namespace emecalc

#include "commandline/command_line.h"

#include <getopt.h>

#include <array>
#include <string_view>

#include "commandline/field_problem.h"
#include "numbers/number_field.h"

namespace emecalc {
namespace {

constexpr std::array<option, 4> kLongOptions = {{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"solve", no_argument, nullptr, 's'},
    {nullptr, 0, nullptr, 0},
}};
// "+": options end at the first operand, as POSIX has it; nothing is reordered.
constexpr const char* kShortOptions = "+hVs";

// A value such as -1 or -.5: it must not be taken for a cluster of short options.
bool IsNegativeValue(std::string_view argument) {
  return argument.size() >= 2 && argument[0] == '-' &&
         ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}

CommandLine Usage(std::string problem) {
  CommandLine command;
  command.form = ProgramForm::UsageError;
  command.problem = std::move(problem);
  return command;
}

std::string_view LongOptionName(int value) {
  for (const option& known : kLongOptions)
    if (known.name != nullptr && known.val == value) return known.name;
  return {};
}

// The problem getopt_long found with the option it has just read.
std::string OptionProblem(int argc, char* argv[]) {
  if (optopt == 0) {
    // An unknown long option; getopt_long has stepped past it.
    std::string_view word = optind - 1 < argc ? argv[optind - 1] : "";
    word = word.substr(0, word.find('='));
    return "unknown option '" + std::string(word) + "'";
  }
  if (const std::string_view name = LongOptionName(optopt); !name.empty())
    return "option '--" + std::string(name) + "' takes no argument";
  return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
}

CommandLine StationForm(const std::vector<std::string>& values) {
  if (values.size() != static_cast<std::size_t>(kParameterCount))
    return Usage("--solve needs nine values, " + std::to_string(values.size()) + " given");
  CommandLine command;
  command.form = ProgramForm::SolveStation;
  bool any_negative = false;
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    const std::string& text = values[static_cast<std::size_t>(i - 1)];
    const FieldResult field = ReadNumberField(text);
    if (field.status != FieldStatus::Ok)
      return Usage("value " + std::to_string(i) + " of --solve, '" + text +
                   "': " + std::string(FieldProblem(field.status)));
    command.station[static_cast<std::size_t>(i)] = field.value;
    if (field.value < 0) any_negative = true;
  }
  if (!any_negative) return Usage("none of the nine values is negative: nothing to solve");
  return command;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  bool help = false;
  bool version = false;
  bool solve = false;
  optind = 0;  // glibc: start afresh, whatever an earlier parse left
  opterr = 0;  // the problems are told by the caller, not printed by getopt
  int first_operand = argc;
  for (;;) {
    const int next = optind == 0 ? 1 : optind;
    if (next < argc && IsNegativeValue(argv[next])) {
      first_operand = next;
      break;
    }
    const int choice = getopt_long(argc, argv, kShortOptions, kLongOptions.data(), nullptr);
    if (choice == -1) {
      first_operand = optind == 0 ? 1 : optind;
      break;
    }
    switch (choice) {
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case 's':
        solve = true;
        break;
      default:
        return Usage(OptionProblem(argc, argv));
    }
  }
  std::vector<std::string> operands;
  for (int i = first_operand; i < argc; ++i) operands.emplace_back(argv[i]);

  if (help || version || !solve) {
    if (!operands.empty()) return Usage("unexpected argument '" + operands.front() + "'");
    CommandLine command;
    command.form = help      ? ProgramForm::Help
                   : version ? ProgramForm::Version
                             : ProgramForm::Dialogue;
    return command;
  }
  if (!operands.empty() && operands.front() != "-" &&
      ReadNumberField(operands.front()).status != FieldStatus::NotANumber)
    return StationForm(operands);
  CommandLine command;
  command.form = ProgramForm::SolveBatch;
  command.files = std::move(operands);
  return command;
}

}  // namespace emecalc

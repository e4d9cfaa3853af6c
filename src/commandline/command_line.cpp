#include "commandline/command_line.h"

#include <getopt.h>

#include <array>
#include <string_view>

#include "commandline/field_problem.h"
#include "linkbudget/quantity_names.h"
#include "numbers/number_field.h"

namespace emecalc {
namespace {

// The long options without a short form; above every character.
enum LongOnly : int { kFormat = 0x100, kHeader, kSweep };

constexpr std::array<option, 7> kLongOptions = {{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"solve", no_argument, nullptr, 's'},
    {"format", required_argument, nullptr, kFormat},
    {"header", no_argument, nullptr, kHeader},
    {"sweep", required_argument, nullptr, kSweep},
    {nullptr, 0, nullptr, 0},
}};
// "+": options end at the first operand, as POSIX has it; nothing is reordered. ":": a missing
// argument is told apart from an unknown option.
constexpr const char* kShortOptions = "+:hVs";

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
std::string OptionProblem(int choice, int argc, char* argv[]) {
  if (choice == ':') return "option '--" + std::string(LongOptionName(optopt)) + "' needs a value";
  if (optopt == 0) {
    // An unknown or ambiguous long option; getopt_long has stepped past it.
    std::string_view word = optind - 1 < argc ? argv[optind - 1] : "";
    word = word.substr(0, word.find('='));
    std::string matches;
    int count = 0;
    for (const option& known : kLongOptions) {
      if (known.name == nullptr || word.size() < 3) continue;
      if (std::string_view(known.name).starts_with(word.substr(2))) {
        matches += std::string(count == 0 ? "" : " or ") + "--" + known.name;
        ++count;
      }
    }
    if (count > 1) return "option '" + std::string(word) + "' is ambiguous: " + matches;
    return "unknown option '" + std::string(word) + "'";
  }
  if (const std::string_view name = LongOptionName(optopt); !name.empty())
    return "option '--" + std::string(name) + "' takes no argument";
  return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
}

bool ReadFormat(std::string_view name, OutputFormat& format) {
  if (name == "csv")
    format = OutputFormat::Csv;
  else if (name == "json")
    format = OutputFormat::Json;
  else if (name == "text")
    format = OutputFormat::Text;
  else
    return false;
  return true;
}

bool ReadsAsNumber(const std::string& operand) {
  return operand != "-" && ReadNumberField(operand).status != FieldStatus::NotANumber;
}

// Nine operands of which at least eight read, or a first one that reads: the nine-value form.
bool IsStationForm(const std::vector<std::string>& operands) {
  if (operands.empty()) return false;
  if (operands.size() == static_cast<std::size_t>(kParameterCount)) {
    int numbers = 0;
    for (const std::string& operand : operands) numbers += ReadsAsNumber(operand) ? 1 : 0;
    if (numbers >= kParameterCount - 1) return true;
  }
  return ReadsAsNumber(operands.front());
}

std::string SweepProblem(const CommandLine& command) {
  if (command.sweeps.size() > 2) return "--sweep may be given twice at most";
  long total = 1;
  for (const Sweep& sweep : command.sweeps) {
    if (sweep.quantity == command.unknown)
      return "--sweep " + std::string(QuantityName(sweep.quantity)) +
             ": it is the unknown (the last negative value)";
    total *= sweep.count;  // each at most a million: no overflow
  }
  if (command.sweeps.size() == 2 && command.sweeps[0].quantity == command.sweeps[1].quantity)
    return "--sweep " + std::string(QuantityName(command.sweeps[0].quantity)) + " is given twice";
  if (total > kMostSweepSteps)
    return "the sweeps make " + std::to_string(total) + " stations, more than " +
           std::to_string(kMostSweepSteps);
  return {};
}

CommandLine StationForm(CommandLine command, const std::vector<std::string>& values) {
  if (values.size() != static_cast<std::size_t>(kParameterCount))
    return Usage("--solve needs nine values, " + std::to_string(values.size()) + " given");
  command.form = ProgramForm::SolveStation;
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    const std::string& text = values[static_cast<std::size_t>(i - 1)];
    const FieldResult field = ReadNumberField(text);
    if (field.status != FieldStatus::Ok) return Usage(ValueProblem(i, text, field.status));
    command.station[static_cast<std::size_t>(i)] = field.value;
    if (field.value < 0) command.unknown = i;
  }
  if (command.unknown == 0) return Usage("none of the nine values is negative: nothing to solve");
  if (std::string problem = SweepProblem(command); !problem.empty()) return Usage(problem);
  return command;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  bool help = false;
  bool version = false;
  bool solve = false;
  std::string_view solve_option;  // the first option that needs --solve
  CommandLine command;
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
      case kFormat:
        if (!ReadFormat(optarg, command.output.format))
          return Usage("--format takes csv, json or text, not '" + std::string(optarg) + "'");
        command.whole_station = true;
        if (solve_option.empty()) solve_option = "--format";
        break;
      case kHeader:
        command.output.header = true;
        command.whole_station = true;
        if (solve_option.empty()) solve_option = "--header";
        break;
      case kSweep: {
        Sweep sweep;
        if (std::string problem = ParseSweep(optarg, sweep); !problem.empty())
          return Usage(problem);
        command.sweeps.push_back(sweep);
        if (solve_option.empty()) solve_option = "--sweep";
        break;
      }
      default:
        return Usage(OptionProblem(choice, argc, argv));
    }
  }
  std::vector<std::string> operands;
  for (int i = first_operand; i < argc; ++i) operands.emplace_back(argv[i]);

  if (help || version || !solve) {
    if (!operands.empty()) return Usage("unexpected argument '" + operands.front() + "'");
    if (!help && !version && !solve_option.empty())
      return Usage("option '" + std::string(solve_option) + "' needs --solve");
    CommandLine chosen;
    chosen.form = help ? ProgramForm::Help : version ? ProgramForm::Version : ProgramForm::Dialogue;
    return chosen;
  }
  if (command.output.header && command.output.format != OutputFormat::Csv)
    return Usage("--header belongs to --format=csv");
  if (IsStationForm(operands)) return StationForm(std::move(command), operands);
  if (!command.sweeps.empty()) return Usage("--sweep needs the nine values of a station");
  command.form = ProgramForm::SolveBatch;
  command.files = std::move(operands);
  return command;
}

}  // namespace emecalc

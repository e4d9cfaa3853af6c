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
enum LongOnly : int {
  kFormat = 0x100,
  kHeader,
  kSweep,
  kMoon,
  kAt,
  kFrom,
  kTo,
  kStep,
  kLocator,
  kPosition,
  kDx,
  kDxPosition,
  kFrequency,
  kMinElevation,
  kWindows,
};

constexpr std::array<option, 19> kLongOptions = {{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"solve", no_argument, nullptr, 's'},
    {"format", required_argument, nullptr, kFormat},
    {"header", no_argument, nullptr, kHeader},
    {"sweep", required_argument, nullptr, kSweep},
    {"moon", no_argument, nullptr, kMoon},
    {"at", required_argument, nullptr, kAt},
    {"from", required_argument, nullptr, kFrom},
    {"to", required_argument, nullptr, kTo},
    {"step", required_argument, nullptr, kStep},
    {"locator", required_argument, nullptr, kLocator},
    {"position", required_argument, nullptr, kPosition},
    {"dx", required_argument, nullptr, kDx},
    {"dx-position", required_argument, nullptr, kDxPosition},
    {"frequency", required_argument, nullptr, kFrequency},
    {"min-elevation", required_argument, nullptr, kMinElevation},
    {"windows", no_argument, nullptr, kWindows},
    {nullptr, 0, nullptr, 0},
}};

// The fourth of the nine values written as this: the path loss of the Moon's rows.
constexpr std::string_view kMoonValue = "moon";
constexpr std::size_t kPathLossOperand = 3;
// "+": options end at the first operand, as POSIX has it; nothing is reordered. ":": a missing
// argument is told apart from an unknown option.
constexpr const char* kShortOptions = "+:hVs";

// A value such as -1 or -.5: it must not be taken for a cluster of short options.
bool IsNegativeValue(std::string_view argument) {
  return argument.size() >= 2 && argument[0] == '-' &&
         ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}

CommandLine Usage(UsageError usage) {
  CommandLine command;
  command.form = ProgramForm::UsageError;
  command.usage_error = std::move(usage);
  return command;
}

CommandLine Usage(std::string problem) { return Usage(UsageError{std::move(problem)}); }

std::string_view LongOptionName(int value) {
  for (const option& known : kLongOptions)
    if (known.name != nullptr && known.val == value) return known.name;
  return {};
}

bool TakesValue(int value) {
  for (const option& known : kLongOptions)
    if (known.name != nullptr && known.val == value) return known.has_arg == required_argument;
  return false;
}

// The problem getopt_long found with the option it has just read. A value given to an option
// that takes none is '?' in glibc and ':' in the BSDs' getopt_long (MinGW-w64's is one of them).
std::string OptionProblem(int choice, int argc, char* argv[]) {
  if (choice == ':' && TakesValue(optopt))
    return "option '--" + std::string(LongOptionName(optopt)) + "' needs a value";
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
  // Any status but NotANumber counts, so a value refused for another reason still leads to
  // StationForm, which reports it.
  return operand != "-" && ReadNumberField(operand).status != FieldStatus::NotANumber;
}

// Nine operands of which at least eight read, or a first one that reads: the nine-value form.
bool IsStationForm(const std::vector<std::string>& operands) {
  if (operands.empty()) return false;
  if (operands.size() == static_cast<std::size_t>(kParameterCount)) {
    int numbers = 0;
    for (std::size_t i = 0; i < operands.size(); ++i)
      numbers += ReadsAsNumber(operands[i]) || (i == kPathLossOperand && operands[i] == kMoonValue)
                     ? 1
                     : 0;
    if (numbers >= kParameterCount - 1) return true;
  }
  return ReadsAsNumber(operands.front());
}

UsageCheck SweepProblem(const CommandLine& command) {
  if (command.sweeps.size() > 2) return UsageError{"--sweep may be given twice at most"};
  long total = 1;
  for (const Sweep& sweep : command.sweeps) {
    if (sweep.quantity == command.unknown)
      return UsageError{"--sweep " + std::string(QuantityName(sweep.quantity)) +
                        ": it is the unknown (the last negative value)"};
    total *= sweep.count;  // each at most a million: no overflow
  }
  if (command.sweeps.size() == 2 && command.sweeps[0].quantity == command.sweeps[1].quantity)
    return UsageError{"--sweep " + std::string(QuantityName(command.sweeps[0].quantity)) +
                      " is given twice"};
  if (total > kMostSweepSteps)
    return UsageError{"the sweeps make " + std::to_string(total) + " stations, more than " +
                      std::to_string(kMostSweepSteps)};
  return {};
}

// An operand that looks like an option (-h, --format=json): options are read only before the
// operands, so it was given too late.
bool LooksLikeOption(std::string_view operand) {
  return operand.size() >= 2 && operand[0] == '-' && !IsNegativeValue(operand);
}

CommandLine StationForm(CommandLine command, const std::vector<std::string>& values) {
  if (values.size() != static_cast<std::size_t>(kParameterCount)) {
    std::string problem = "--solve needs nine values, " + std::to_string(values.size()) + " given";
    for (const std::string& value : values) {
      if (LooksLikeOption(value))
        return Usage(problem + ": options such as '" + value + "' go before the values");
    }
    return Usage(problem);
  }
  command.form = ProgramForm::SolveStation;
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    const std::string& text = values[static_cast<std::size_t>(i - 1)];
    if (static_cast<std::size_t>(i - 1) == kPathLossOperand && text == kMoonValue) {
      command.path_loss_from_moon = true;
      continue;
    }
    const FieldResult field = ReadNumberField(text);
    if (field.status != FieldStatus::Ok) return Usage(ValueProblem(i, text, field.status));
    command.station[static_cast<std::size_t>(i)] = field.value;
    if (field.value < 0) command.unknown = i;
  }
  if (command.unknown == 0) return Usage("none of the nine values is negative: nothing to solve");
  if (UsageCheck usage = SweepProblem(command)) return Usage(std::move(*usage));
  if (command.path_loss_from_moon && !command.sweeps.empty())
    return Usage("--sweep and moon as the path loss cannot be used together");
  return command;
}

// What is missing or at odds among the Moon's options; nothing when nothing is.
// for_moon_mode: --moon; otherwise moon as the path loss of --solve.
UsageCheck MoonProblem(const MoonRequest& moon, bool for_moon_mode) {
  if (!moon.station) {
    if (moon.dx) return UsageError{"--dx needs a station of your own: --locator or --position"};
    if (moon.windows) return UsageError{"--windows needs a station: --locator or --position"};
    return UsageError{for_moon_mode
                          ? "--moon needs a station: --locator or --position"
                          : "moon as the path loss needs a station: --locator or --position"};
  }
  if (!for_moon_mode && !moon.frequency_mhz)
    return UsageError{"moon as the path loss needs --frequency"};
  if (moon.at && (moon.from || moon.to))
    return UsageError{"--at and --from/--to are two ways to give the time: give one"};
  if (moon.from && !moon.to) return UsageError{"--from needs --to"};
  if (moon.to && !moon.from) return UsageError{"--to needs --from"};
  if (moon.windows) {
    if (!moon.from) return UsageError{"--windows needs --from and --to"};
  } else if (moon.from && moon.step_seconds == 0) {
    return UsageError{for_moon_mode ? "--from and --to need --step (or --windows)"
                                    : "--from and --to need --step"};
  } else if (!moon.from && moon.step_seconds != 0) {
    return UsageError{"--step needs --from and --to"};
  }
  if (moon.from) return SpanProblem(moon);
  return {};
}

// Reads the value of one of the Moon's options into the request.
UsageCheck ReadMoonOption(int choice, const char* value, MoonRequest& moon) {
  const std::string_view text = value == nullptr ? "" : value;
  switch (choice) {
    case kAt:
      return ReadTimeOption("--at", text, moon.at);
    case kFrom:
      return ReadTimeOption("--from", text, moon.from);
    case kTo:
      return ReadTimeOption("--to", text, moon.to);
    case kStep:
      return ReadStepOption(text, moon.step_seconds);
    case kLocator:
    case kPosition: {
      if (moon.station) return UsageError{"give one station: --locator or --position, once"};
      return choice == kLocator ? ReadLocatorOption("--locator", text, moon.station)
                                : ReadPositionOption("--position", text, moon.station);
    }
    case kDx:
    case kDxPosition: {
      if (moon.dx) return UsageError{"give one DX station: --dx or --dx-position, once"};
      return choice == kDx ? ReadLocatorOption("--dx", text, moon.dx)
                           : ReadPositionOption("--dx-position", text, moon.dx);
    }
    case kFrequency:
      return ReadFrequencyOption(text, moon.frequency_mhz);
    case kMinElevation:
      return ReadMinimumElevationOption(text, moon.minimum_elevation_deg);
    case kWindows:
      moon.windows = true;
      return {};
    default:
      return {};
  }
}

// One of the Moon's options where there is no Moon to apply it to.
CommandLine MoonOptionAlone(std::string_view option) {
  return Usage("option '--" + std::string(option) +
               "' needs --moon, or moon as the fourth value of --solve");
}

CommandLine MoonForm(CommandLine command, const std::vector<std::string>& operands) {
  if (!operands.empty()) return Usage("unexpected argument '" + operands.front() + "'");
  if (!command.sweeps.empty()) return Usage("--sweep belongs to --solve, not --moon");
  if (command.output.header && command.output.format != OutputFormat::Csv)
    return Usage("--header belongs to --format=csv");
  if (UsageCheck usage = MoonProblem(command.moon, true)) return Usage(std::move(*usage));
  command.form = ProgramForm::Moon;
  return command;
}

// Makes getopt_long start afresh, whatever an earlier parse left (its place in the arguments,
// and in a cluster of short options): the BSDs and macOS by optreset, the GNU C library, which
// has none, by an optind of 0.
void StartGetoptAfresh() {
#if defined(EMECALC_HAVE_OPTRESET)
  optreset = 1;
  optind = 1;
#else
  optind = 0;
#endif
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  bool help = false;
  bool version = false;
  bool solve = false;
  bool moon_mode = false;
  std::string_view solve_option;    // the first option that needs --solve or --moon
  std::string_view moon_option;     // the first of the Moon's options
  std::string_view windows_option;  // --windows or --min-elevation, which need --moon
  CommandLine command;
  StartGetoptAfresh();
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
        if (UsageCheck usage = ParseSweep(optarg, sweep)) return Usage(std::move(*usage));
        command.sweeps.push_back(sweep);
        if (solve_option.empty()) solve_option = "--sweep";
        break;
      }
      case kMoon:
        moon_mode = true;
        break;
      default: {
        if (choice < kAt || choice > kWindows) return Usage(OptionProblem(choice, argc, argv));
        if (moon_option.empty()) moon_option = LongOptionName(choice);
        if (choice == kWindows || choice == kMinElevation) windows_option = LongOptionName(choice);
        if (UsageCheck usage = ReadMoonOption(choice, optarg, command.moon))
          return Usage(std::move(*usage));
        break;
      }
    }
  }
  std::vector<std::string> operands;
  for (int i = first_operand; i < argc; ++i) operands.emplace_back(argv[i]);

  if (solve && moon_mode) return Usage("--moon and --solve are two modes: give one");
  if (moon_mode && !help && !version) return MoonForm(std::move(command), operands);
  if (help || version || !solve) {
    if (!operands.empty()) return Usage("unexpected argument '" + operands.front() + "'");
    if (!help && !version && !solve_option.empty())
      return Usage("option '" + std::string(solve_option) + "' needs --solve" +
                   (solve_option == "--sweep" ? "" : " or --moon"));
    if (!help && !version && !moon_option.empty()) return MoonOptionAlone(moon_option);
    CommandLine chosen;
    chosen.form = help ? ProgramForm::Help : version ? ProgramForm::Version : ProgramForm::Dialogue;
    return chosen;
  }
  if (command.output.header && command.output.format != OutputFormat::Csv)
    return Usage("--header belongs to --format=csv");
  if (IsStationForm(operands)) {
    command = StationForm(std::move(command), operands);
    if (command.form != ProgramForm::SolveStation) return command;
    if (!command.path_loss_from_moon) {
      if (!moon_option.empty()) return MoonOptionAlone(moon_option);
      return command;
    }
    if (!windows_option.empty())
      return Usage("option '--" + std::string(windows_option) + "' belongs to --moon");
    if (UsageCheck usage = MoonProblem(command.moon, false)) return Usage(std::move(*usage));
    return command;
  }
  if (!moon_option.empty()) return MoonOptionAlone(moon_option);
  if (!command.sweeps.empty()) return Usage("--sweep needs the nine values of a station");
  command.form = ProgramForm::SolveBatch;
  command.files = std::move(operands);
  return command;
}

}  // namespace emecalc

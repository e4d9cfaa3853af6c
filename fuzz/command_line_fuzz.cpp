// The option parser on arbitrary arguments: the input, split at zero bytes, is the argument
// list after the program's name (at most 24 words). Checked: a usage error names its problem
// and nothing else does; a station to solve has its unknown negative among its nine values,
// at most two sweeps of at most a million stations together, none sweeping the unknown, each
// with values that read as numbers; a second parse of the same words gives the same answer.
// A small sweep, or a single station, is solved and written, and its JSON is strict.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commandline/command_line.h"
#include "commandline/run_command_line.h"
#include "numbers/number_field.h"
#include "support/file_text.h"
#include "support/parsed_arguments.h"
#include "support/strict_json.h"

namespace emecalc {
namespace {

constexpr std::size_t kMostWords = 24;
constexpr long kMostSolved = 64;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

CommandLine Parse(std::vector<std::string> words) { return ParseArguments(std::move(words)); }

void CheckStation(const CommandLine& command) {
  if (command.unknown < 1 || command.unknown > kParameterCount)
    Fail("unknown " + std::to_string(command.unknown));
  if (!(command.station[static_cast<std::size_t>(command.unknown)] < 0))
    Fail("unknown not negative");
  for (ParameterIndex i = command.unknown + 1; i <= kParameterCount; ++i)
    if (command.station[static_cast<std::size_t>(i)] < 0) Fail("a later negative value");
  if (command.sweeps.size() > 2) Fail("more than two sweeps");
  long total = 1;
  for (const Sweep& sweep : command.sweeps) {
    if (sweep.quantity < 1 || sweep.quantity > kParameterCount || sweep.quantity == command.unknown)
      Fail("sweep of quantity " + std::to_string(sweep.quantity));
    if (sweep.count < 1 || sweep.count > kMostSweepSteps) Fail("sweep count");
    total *= sweep.count;
    for (const long k : {0L, sweep.count / 2, sweep.count - 1})
      if (ReadNumberField(SweepValueText(sweep, k)).status != FieldStatus::Ok)
        Fail("sweep value " + SweepValueText(sweep, k) + " does not read");
  }
  if (total > kMostSweepSteps) Fail("more than a million stations");
}

}  // namespace
}  // namespace emecalc

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace emecalc;
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      words.back() += static_cast<char>(data[i]);
    } else if (words.size() == kMostWords) {
      return -1;
    } else {
      words.emplace_back();
    }
  }
  const CommandLine command = Parse(words);
  if ((command.form == ProgramForm::UsageError) != !command.usage_error.problem.empty())
    Fail("problem '" + command.usage_error.problem + "'");
  const CommandLine again = Parse(words);
  if (again.form != command.form || again.usage_error.problem != command.usage_error.problem)
    Fail("a second parse differs");
  if (command.form != ProgramForm::SolveStation) return 0;
  CheckStation(command);

  long total = 1;
  for (const Sweep& sweep : command.sweeps) total *= sweep.count;
  if (total > kMostSolved) return 0;
  const int out = memfd_create("out", MFD_CLOEXEC);
  const int err = memfd_create("err", MFD_CLOEXEC);
  if (out < 0 || err < 0) Fail("memfd_create failed");
  const int status = RunCommandLine(command, -1, out, err);
  const std::string output = FileText(out);
  close(out);
  close(err);
  if (status != 0 && status != 1) Fail("status " + std::to_string(status));
  if (command.output.format == OutputFormat::Json) {
    std::istringstream lines(output);
    long count = 0;
    for (std::string line; std::getline(lines, line); ++count)
      if (!StrictJson::ParseObject(line)) Fail("not strict JSON: " + line);
    if (count != total) Fail(std::to_string(count) + " JSON lines for " + std::to_string(total));
  }
  return 0;
}

#pragma once

#include <string>
#include <vector>

#include "commandline/command_line.h"

namespace emecalc {

// The command line of the program's name followed by these arguments, parsed as main parses it.
inline CommandLine ParseArguments(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "emecalc");
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

}  // namespace emecalc

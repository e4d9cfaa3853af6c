#pragma once

#include <string>
#include <string_view>

namespace emecalc {

// The text of --help: what the program does, the synopsis of each form, the nine values in
// order with their units, the exit statuses, and where the keys are described.
std::string_view HelpText();

// The text of --version: "emecalc " and the version of the project, the copyright line and
// the licence, each line with its line end.
std::string VersionText();

// The two lines of a usage error: the problem, its control bytes quoted (QuotedBytes), then
// where to look.
std::string UsageErrorText(std::string_view problem);

}  // namespace emecalc

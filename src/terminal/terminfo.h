#pragma once

#include <string>

namespace emecalc {

// Loads the terminal description of a terminal type for the terminal on fd (setupterm): true
// when it did. Else status tells why: 1 a hardcopy terminal, 0 a type the terminfo database
// lacks, -1 no terminfo database at all.
bool LoadDescription(const char* type, int fd, int& status);

// The capabilities of the loaded terminal description.

// A string capability, or the empty text when the terminal has none.
std::string Capability(const char* name);

// A numeric capability, or -1 when the terminal has none.
int NumberCapability(const char* name);

// A boolean capability: true when the terminal has it.
bool FlagCapability(const char* name);

// A terminfo string as the terminal takes it, its delays turned into padding.
std::string Expanded(const char* capability);

// A parameterised capability with its parameters filled in, as the terminal takes it; the
// empty text for an empty capability (one the terminal lacks).
std::string ExpandedWith(const std::string& capability, int first, int second = 0);

}  // namespace emecalc

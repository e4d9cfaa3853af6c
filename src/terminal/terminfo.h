#pragma once

#include <string>

namespace emecalc {

// The capabilities of the loaded terminal description (setupterm or newterm has run).

// A string capability, or the empty text when the terminal has none.
std::string Capability(const char* name);

// Empties a string capability of the loaded description, so that ncurses sends nothing for it.
void BlankCapability(const char* name);

// A terminfo string as the terminal takes it, its delays turned into padding.
std::string Expanded(const char* capability);

}  // namespace emecalc

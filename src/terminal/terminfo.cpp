#include "terminal/terminfo.h"

#include <cstdint>

// ncurses last: its terminfo header defines many short macro names.
#include <curses.h>
#include <term.h>

namespace emecalc {
namespace {

// tigetstr's answer for a name that is no string capability.
bool IsCapability(const char* value) {
  return value != nullptr && reinterpret_cast<std::intptr_t>(value) != -1;
}

std::string* expanding_into = nullptr;
int ExpandByte(int byte) {
  expanding_into->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return IsCapability(value) ? value : std::string();
}

void BlankCapability(const char* name) {
  char* value = tigetstr(name);
  if (IsCapability(value)) value[0] = '\0';
}

std::string Expanded(const char* capability) {
  std::string bytes;
  expanding_into = &bytes;
  tputs(capability, 1, ExpandByte);
  expanding_into = nullptr;
  return bytes;
}

}  // namespace emecalc

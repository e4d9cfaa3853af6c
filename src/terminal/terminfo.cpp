#include "terminal/terminfo.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

// terminfo last: its header defines many short macro names.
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

// ncurses does not check every allocation of its terminfo reader: short of memory, it may
// crash instead of failing. It is called only when the address space has room for more than
// it takes to read a description (a few tens of kilobytes); otherwise the program is out of
// memory here already.
void EnsureRoomForTheReader() {
  constexpr std::size_t kReaderRoom = std::size_t{128} << 10;
  void* const room =
      mmap(nullptr, kReaderRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) throw std::bad_alloc();
  munmap(room, kReaderRoom);
}

}  // namespace

bool LoadDescription(const char* type, int fd, int& status) {
  status = 0;
  constexpr int kLoaded = 0;  // setupterm's OK
  EnsureRoomForTheReader();
  TERMINAL* const before = cur_term;
  const bool loaded = setupterm(type, fd, &status) == kLoaded;
  if (before != nullptr && before != cur_term) del_curterm(before);  // replaced: not kept
  return loaded;
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return IsCapability(value) ? value : std::string();
}

int NumberCapability(const char* name) {
  const int value = tigetnum(name);
  return value >= 0 ? value : -1;
}

bool FlagCapability(const char* name) { return tigetflag(name) > 0; }

std::string Expanded(const char* capability) {
  std::string bytes;
  if (capability == nullptr) return bytes;
  expanding_into = &bytes;
  tputs(capability, 1, ExpandByte);
  expanding_into = nullptr;
  return bytes;
}

std::string ExpandedWith(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  return Expanded(tiparm(capability.c_str(), first, second));
}

}  // namespace emecalc

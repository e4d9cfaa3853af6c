// The crash seam of the test build of the program (emecalc_crash_seam), never of the installed
// one: EMECALC_TEST_CRASH=<how>:<character> makes the program fail the moment that key
// arrives for the dialogue, during an entry or a pause alike. <how> is segv (the signal of a
// bad memory access), abort, throw (an out-of-memory exception escaping the dialogue) or
// terminate.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <string>

#include "console/key.h"

namespace emecalc {
namespace {

enum class Crash { Segv, Abort, Throw, Terminate };

[[noreturn]] void Fail(Crash crash) {
  switch (crash) {
    case Crash::Segv:
      raise(SIGSEGV);
      break;
    case Crash::Abort:
      break;
    case Crash::Throw:
      throw std::bad_alloc();
    case Crash::Terminate:
      std::terminate();
  }
  std::abort();
}

}  // namespace

// Declared where the program's main is, in its test build only.
std::function<void(Key)> TestSeams() {
  const char* setting = std::getenv("EMECALC_TEST_CRASH");
  if (setting == nullptr) return {};
  const std::string how(setting);
  const std::size_t colon = how.find(':');
  if (colon == std::string::npos || colon + 2 != how.size()) return {};
  const std::string kind = how.substr(0, colon);
  const auto trigger = static_cast<std::uint8_t>(how[colon + 1]);
  Crash crash = Crash::Segv;
  if (kind == "abort") crash = Crash::Abort;
  if (kind == "throw") crash = Crash::Throw;
  if (kind == "terminate") crash = Crash::Terminate;
  return [crash, trigger](Key key) {
    if (key.code == trigger) Fail(crash);
  };
}

}  // namespace emecalc

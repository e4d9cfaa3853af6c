// The crash seam of the test build of the program (emecalc_crash_seam), never of the installed
// one: EMECALC_TEST_CRASH=<how>:<character> makes the program fail the moment it takes that
// key, during an entry or a pause alike. <how> is segv (the signal of a bad memory access),
// abort, throw (an out-of-memory exception escaping the dialogue) or terminate.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "console/key_source.h"

namespace emecalc {
namespace {

enum class Crash { Segv, Abort, Throw, Terminate };

class CrashingKeys : public KeySource {
 public:
  CrashingKeys(KeySource& keys, Crash crash, std::uint8_t trigger)
      : keys_(keys), crash_(crash), trigger_(trigger) {}
  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  std::optional<Key> NextKey() override {
    std::optional<Key> key = keys_.NextKey();
    if (key && key->code == trigger_) Fail();
    return key;
  }
  void DiscardTypedAhead() override { keys_.DiscardTypedAhead(); }
  bool IsConsole() const override { return keys_.IsConsole(); }

 private:
  void Fail() const {
    switch (crash_) {
      case Crash::Segv:
        raise(SIGSEGV);
        break;
      case Crash::Abort:
        std::abort();
      case Crash::Throw:
        throw std::bad_alloc();
      case Crash::Terminate:
        std::terminate();
    }
  }

  KeySource& keys_;
  Crash crash_;
  std::uint8_t trigger_;
};

}  // namespace

// Declared where the program's main is, in its test build only.
std::function<std::unique_ptr<KeySource>(KeySource& terminal_keys)> TestSeams() {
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
  return [crash, trigger](KeySource& keys) -> std::unique_ptr<KeySource> {
    return std::make_unique<CrashingKeys>(keys, crash, trigger);
  };
}

}  // namespace emecalc

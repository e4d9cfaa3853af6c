#include "system/crash_rescue.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>

namespace emecalc {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What a crash restores; written only while no rescue can run (armed is false meanwhile).
struct Rescue {
  int fd = -1;
  termios modes{};
  char bytes[512] = {};
  std::size_t length = 0;
};
Rescue rescue;
volatile std::sig_atomic_t armed = 0;

void WriteAllSafely(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written <= 0) return;  // nothing more can be done from here
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Installed with SA_RESETHAND: the default action is back in place when this runs. The signal
// raised again stays blocked until the handler returns and then ends the process; a fault
// that is returned to happens again, now with the default action.
void OnCrash(int signal_number) {
  RescueTerminal();
  raise(signal_number);
}

[[noreturn]] void OnTerminate() {
  RescueTerminal();
  constexpr char kMessage[] = "emecalc: ended by an unexpected failure\n";
  WriteAllSafely(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::abort();
}

}  // namespace

void CatchCrashes() {
  for (int signal_number : kCrashSignals) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    action.sa_handler = OnCrash;
    sigaction(signal_number, &action, nullptr);
  }
  std::set_terminate(OnTerminate);
}

void ArmRescue(int fd, const termios& modes, std::string_view bytes) {
  armed = 0;
  rescue.fd = fd;
  rescue.modes = modes;
  rescue.length = std::min(bytes.size(), sizeof rescue.bytes);
  std::copy_n(bytes.data(), rescue.length, rescue.bytes);
  armed = 1;
}

void DisarmRescue() { armed = 0; }

void RescueTerminal() noexcept {
  if (armed == 0) return;
  tcsetattr(rescue.fd, TCSANOW, &rescue.modes);
  WriteAllSafely(rescue.fd, rescue.bytes, rescue.length);
}

}  // namespace emecalc

#include "system/crash_rescue.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "runtime/program_exit.h"

namespace emecalc {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The other signals whose default action ends the process and that the program does not
// catch otherwise (SIGINT, SIGTERM, SIGHUP and SIGPIPE are taken by CatchSignals; SIGXFSZ is
// ignored). The terminal is handed back before they end the process as well.
constexpr int kEndingSignals[] = {
    SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGTRAP, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// What a crash restores; written only while no rescue can run (armed is false meanwhile).
struct Rescue {
  int fd = -1;
  termios modes{};
  char bytes[512] = {};
  std::size_t length = 0;
};
Rescue rescue;
volatile std::sig_atomic_t armed = 0;

// The note at the end, with its line end; said once (note_armed is false after).
struct Note {
  char bytes[512] = {};
  std::size_t length = 0;
};
Note note_at_end;
volatile std::sig_atomic_t note_armed = 0;

// A terminal that takes nothing (its reader has stopped reading) is given a moment, not more:
// the process must end.
void WriteAllSafely(int fd, const char* bytes, std::size_t length) {
  constexpr int kPatienceMs = 200;
  while (length > 0) {
    pollfd writable = {fd, POLLOUT, 0};
    if (poll(&writable, 1, kPatienceMs) != 1 || (writable.revents & POLLOUT) == 0) return;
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
  if (EndedForWantOfMemory()) {
    ReportOutOfMemory();
    std::_Exit(kExitFatal);
  }
  constexpr char kMessage[] = "emecalc: ended by an unexpected failure\n";
  WriteAllSafely(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::abort();
}

}  // namespace

void CatchCrashes() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  action.sa_handler = OnCrash;
  for (int signal_number : kCrashSignals) sigaction(signal_number, &action, nullptr);
  // Ending signals that were ignored when the program started stay ignored.
  for (int signal_number : kEndingSignals) {
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal_number, &action, nullptr);
  }
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
      sigaction(signal_number, &action, nullptr);
  }
#endif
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

void ArmRescueOfFoundModes() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    termios modes{};
    if (isatty(fd) == 1 && tcgetattr(fd, &modes) == 0) {
      ArmRescue(fd, modes, {});
      return;
    }
  }
}

void DisarmRescue() { armed = 0; }

void ReportOutOfMemory() noexcept {
  constexpr char kMessage[] = "emecalc: out of memory\n";
  WriteAllSafely(STDERR_FILENO, kMessage, sizeof kMessage - 1);
}

void ArmNoteAtEnd(std::string_view note) {
  note_armed = 0;
  note_at_end.length = std::min(note.size(), sizeof note_at_end.bytes - 1);
  std::copy_n(note.data(), note_at_end.length, note_at_end.bytes);
  note_at_end.bytes[note_at_end.length++] = '\n';
  note_armed = 1;
}

void SayNoteAtEnd() noexcept {
  if (note_armed == 0) return;
  note_armed = 0;
  WriteAllSafely(STDERR_FILENO, note_at_end.bytes, note_at_end.length);
}

void RescueTerminal() noexcept {
  if (armed != 0) {
    tcsetattr(rescue.fd, TCSANOW, &rescue.modes);
    WriteAllSafely(rescue.fd, rescue.bytes, rescue.length);
  }
  SayNoteAtEnd();
}

}  // namespace emecalc

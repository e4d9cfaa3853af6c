/*
 * Turns signals into counts that the program's loop picks up in its own time. NoteSignal records a
 * signal in lock-free atomics and writes a byte to a pipe that WaitForInput polls beside the
 * input, so a signal ends the wait even if it lands just before poll starts. TakeSignals then
 * empties the pipe and takes the counts. CatchSignals must come before the first wait that signals
 * are to wake, as it alone makes the pipe; ReleaseSignals restores the handlings that it and
 * CatchJobControl replaced.
 */
#include "system/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "runtime/program_exit.h"
#include "system/crash_rescue.h"

namespace emecalc {
namespace {

// NoteSignal may touch only lock-free atomics: a hidden lock could deadlock against the code that
// the signal interrupted.
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<int> termination_status{0};
std::atomic<int> interrupts{0};
// Only grows, while TakeSignals zeroes interrupts, so a count noted before a write still reveals a
// SIGINT the loop has taken.
std::atomic<int> interrupts_so_far{0};
std::atomic<int> resizes{0};
std::atomic<int> stops{0};
std::atomic<int> continues{0};
int wake_read = -1;
int wake_write = -1;

struct Caught {
  int signal;
  bool caught = false;
  struct sigaction before {};
};
Caught caught[] = {{SIGINT}, {SIGTERM}, {SIGHUP}, {SIGWINCH}, {SIGPIPE}};
Caught job_control[] = {{SIGTSTP}, {SIGCONT}};

void NoteSignal(int signal) {
  // The interrupted code may be about to read errno, which write can change.
  int saved_errno = errno;
  switch (signal) {
    case SIGINT:
      interrupts.fetch_add(1);
      interrupts_so_far.fetch_add(1);
      break;
    case SIGTERM:
      termination_status.store(kExitOnTerminate);
      break;
    case SIGHUP:
      // A hang-up leaves a noted status alone, while SIGTERM overwrites it: SIGHUP, then SIGTERM
      // gives 143.
      if (termination_status.load() == 0) termination_status.store(kExitOnHangUp);
      break;
    case SIGWINCH:
      resizes.fetch_add(1);
      break;
    case SIGTSTP:
      stops.fetch_add(1);
      break;
    case SIGCONT:
      continues.fetch_add(1);
      break;
    default:
      break;
  }
  if (wake_write >= 0) {
    char byte = 1;
    // A full pipe makes this fail, which does no harm: its unread bytes already wake poll.
    [[maybe_unused]] ssize_t ignored = write(wake_write, &byte, 1);
  }
  errno = saved_errno;
}

// Both ends of the pipe non-blocking and closed on exec: pipe and fcntl, which every POSIX
// system has (pipe2 is not on macOS).
bool MakeWakeUpPipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    const int status_flags = fcntl(fds[i], F_GETFL);
    const int descriptor_flags = fcntl(fds[i], F_GETFD);
    if (status_flags < 0 || descriptor_flags < 0 ||
        fcntl(fds[i], F_SETFL, status_flags | O_NONBLOCK) != 0 ||
        fcntl(fds[i], F_SETFD, descriptor_flags | FD_CLOEXEC) != 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
  }
  return true;
}

void DrainWakeUps() {
  char bytes[64];
  while (wake_read >= 0 && read(wake_read, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void StopProcess() {
  struct sigaction stop {};
  struct sigaction ours {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTSTP);
  // Were SIGTSTP blocked, raise would only leave it pending and the process would run on.
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

void CatchSignals(bool watch_resize) {
  if (wake_read < 0) {
    int fds[2];
    if (MakeWakeUpPipe(fds)) {
      wake_read = fds[0];
      wake_write = fds[1];
    }
  }
  for (Caught& entry : caught) {
    // Without this, a second call would save NoteSignal as the earlier handling, and
    // ReleaseSignals would put that back.
    if (entry.caught) continue;
    if (entry.signal == SIGWINCH && !watch_resize) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // SIGTERM, SIGHUP and SIGINT interrupt a blocked call (a write to a pipe nobody reads,
    // say), so that the program can end at once; the others let it go on.
    const bool interrupts_calls =
        entry.signal == SIGTERM || entry.signal == SIGHUP || entry.signal == SIGINT;
    action.sa_flags = interrupts_calls ? 0 : SA_RESTART;
    action.sa_handler = entry.signal == SIGPIPE ? SIG_IGN : NoteSignal;
    if (sigaction(entry.signal, &action, &entry.before) != 0) continue;
    entry.caught = true;
    bool ignored_before = entry.before.sa_handler == SIG_IGN;
    // The old handling is known only once ours is installed, so an ignored signal is put back
    // here. For SIGHUP, caught staying false also makes NoteHangUp return false.
    if (ignored_before && (entry.signal == SIGINT || entry.signal == SIGHUP)) {
      sigaction(entry.signal, &entry.before, nullptr);
      entry.caught = false;
    }
  }
}

void CatchJobControl() {
  for (Caught& entry : job_control) {
    if (entry.caught) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = NoteSignal;
    if (sigaction(entry.signal, &action, &entry.before) != 0) continue;
    entry.caught = true;
    if (entry.signal == SIGTSTP && entry.before.sa_handler == SIG_IGN) {
      sigaction(entry.signal, &entry.before, nullptr);
      entry.caught = false;
    }
  }
}

void ReleaseSignals() {
  for (Caught& entry : caught) {
    if (!entry.caught) continue;
    sigaction(entry.signal, &entry.before, nullptr);
    entry.caught = false;
  }
  for (Caught& entry : job_control) {
    if (!entry.caught) continue;
    sigaction(entry.signal, &entry.before, nullptr);
    entry.caught = false;
  }
}

int TerminationStatus() { return termination_status.load(); }

int InterruptsSoFar() { return interrupts_so_far.load(); }

void EndOnTermination(int interrupts_before) {
  const int status = termination_status.load();
  if (status != 0) {
    RescueTerminal();
    _exit(status);
  }
  if (interrupts_so_far.load() == interrupts_before) return;
  // Interrupted: the process ends by SIGINT itself, as a program stopped by Ctrl-C does (the
  // shell says 130), and as the node entry, whose blocked write nothing can break into, does.
  RescueTerminal();
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  sigaction(SIGINT, &action, nullptr);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
  raise(SIGINT);
  _exit(kExitBreak);
}

void IgnoreFileSizeSignal() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &action, nullptr);
}

void PrepareCommandLineSignals() { IgnoreFileSizeSignal(); }

ArrivedSignals TakeSignals() {
  // Drained before the counts are read: a signal landing in between leaves its byte in the pipe
  // and wakes the next wait. In the other order its byte could be drained with its count unseen.
  DrainWakeUps();
  ArrivedSignals arrived;
  // Read without a reset, unlike the counts: EndOnTermination still needs it later.
  arrived.termination_status = termination_status.load();
  arrived.stop = stops.exchange(0) != 0;
  arrived.continued = continues.exchange(0) != 0;
  arrived.resized = resizes.exchange(0) != 0;
  arrived.interrupts = interrupts.exchange(0);
  return arrived;
}

bool NoteHangUp() {
  for (const Caught& entry : caught) {
    if (entry.signal != SIGHUP) continue;
    if (!entry.caught) return false;
    int none = 0;
    // Stores 129 only over 0, so a 143 already noted by SIGTERM stays.
    termination_status.compare_exchange_strong(none, kExitOnHangUp);
    return true;
  }
  return false;
}

void SleepForPause(int timeout_ms) {
  timespec time{};
  time.tv_sec = timeout_ms / 1000;
  // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a tv_nsec of a full second or more.
  time.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
  nanosleep(&time, nullptr);  // a signal cuts it short (EINTR)
}

InputWait WaitForInput(int fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read, POLLIN, 0}};
  nfds_t count = wake_read >= 0 ? 2 : 1;
  int ready = poll(fds, count, timeout_ms);
  if (ready <= 0) return InputWait::NotYet;  // interrupted, or nothing within the timeout
  // Tested before POLLIN, so a hung-up descriptor with bytes left gives Closed, not Ready.
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return InputWait::Closed;
  if (fds[0].revents & POLLIN) return InputWait::Ready;
  // Only the pipe woke poll; until TakeSignals drains it, another wait returns at once.
  return InputWait::NotYet;
}

}  // namespace emecalc

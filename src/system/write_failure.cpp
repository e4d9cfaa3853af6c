#include "system/write_failure.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

namespace emecalc {

void EndOnWriteFailure(FailedOutput output, int error) {
  if (error == EPIPE) {
    // The end a reader that has gone away gives any program that does not catch SIGPIPE.
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
    raise(SIGPIPE);
    _exit(128 + SIGPIPE);  // only if the signal could not end the process
  }
  std::string message = output == FailedOutput::Transcript
                            ? "emecalc: cannot write the transcript: "
                            : "emecalc: cannot write to the terminal: ";
  message += std::strerror(error);
  message += '\n';
  // Nothing is left to do if standard error cannot be written either.
  [[maybe_unused]] const bool reported = WriteAll(STDERR_FILENO, message);
  _exit(kExitFatal);
}

}  // namespace emecalc

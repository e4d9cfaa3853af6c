#include "system/write_failure.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

namespace emecalc {
namespace {

[[noreturn]] void EndByBrokenPipe() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);  // only if the signal could not end the process
}

const char* WhatFailed(FailedOutput output) {
  switch (output) {
    case FailedOutput::Transcript:
      return "the transcript";
    case FailedOutput::Terminal:
      return "to the terminal";
    case FailedOutput::StandardOutput:
      break;
  }
  return "standard output";
}

}  // namespace

int ReportWriteFailure(FailedOutput output, int error, int err_fd) {
  if (error == EPIPE) EndByBrokenPipe();
  // Nothing is left to do if standard error cannot be written either.
  WriteMessage(err_fd, std::string("emecalc: cannot write ") + WhatFailed(output) + ": " +
                           std::strerror(error) + "\n");
  return kExitFatal;
}

void EndOnWriteFailure(FailedOutput output, int error) {
  _exit(ReportWriteFailure(output, error, STDERR_FILENO));
}

}  // namespace emecalc

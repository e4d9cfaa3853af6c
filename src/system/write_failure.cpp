#include "system/write_failure.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

#ifdef __EMSCRIPTEN__
// Built with Emscripten, the only program that writes is the node entry; its JavaScript ends
// node by SIGPIPE (src/web/node_library.js).
extern "C" void emecalc_node_end_by_broken_pipe();
#endif

namespace emecalc {
namespace {

[[noreturn]] void EndByBrokenPipe() {
#ifdef __EMSCRIPTEN__
  emecalc_node_end_by_broken_pipe();  // node ignores SIGPIPE: raise alone would not end it
#endif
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

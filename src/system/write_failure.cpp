/*
 * Turns a failed write into the program's end: EPIPE goes to EndByBrokenPipe, and another error
 * becomes one line on err_fd and the status kExitFatal.
 */
#include "system/write_failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

namespace emecalc {
namespace {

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
  // Does not return, so a vanished reader gets no message.
  if (error == EPIPE) EndByBrokenPipe();
  // Nothing is left to do if standard error cannot be written either.
  WriteMessage(err_fd, std::string("emecalc: cannot write ") + WhatFailed(output) + ": " +
                           std::strerror(error) + "\n");
  return kExitFatal;
}

void EndOnWriteFailure(FailedOutput output, int error) {
  // _Exit runs no atexit handlers or static destructors, which might write again.
  std::_Exit(ReportWriteFailure(output, error, STDERR_FILENO));
}

}  // namespace emecalc

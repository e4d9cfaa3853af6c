#pragma once

namespace emecalc {

// What the program was writing when a write failed.
enum class FailedOutput {
  Transcript,      // the text transcript on a redirected standard output
  Terminal,        // the terminal that shows the screen
  StandardOutput,  // the command line's output
};

// The one answer to a failed write of the program's output, in every mode. A reader that has
// gone away (EPIPE) ends the process quietly through EndByBrokenPipe, as other tools of the
// platform end, even where SIGPIPE was ignored. Any other failure writes
// "emecalc: cannot write the transcript: <reason>" ("to the terminal", "standard output") on
// err_fd and returns the exit status, 1.
int ReportWriteFailure(FailedOutput output, int error, int err_fd);

// Ends the program at once after a failed write of its output, as ReportWriteFailure tells it
// on standard error; the caller has handed the terminal back already. Nothing more is read or
// written.
[[noreturn]] void EndOnWriteFailure(FailedOutput output, int error);

// Ends the process as this platform ends a program whose reader has gone away: on POSIX by
// SIGPIPE with its default action, on Windows quietly with kExitOnBrokenPipe.
[[noreturn]] void EndByBrokenPipe();

}  // namespace emecalc

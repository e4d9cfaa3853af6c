#pragma once

namespace emecalc {

// What the program was writing when a write failed.
enum class FailedOutput {
  Transcript,  // the text transcript on a redirected standard output
  Terminal,    // the terminal that shows the screen
};

// Ends the program at once after a failed write of its output; the caller has handed the
// terminal back already. A reader that has gone away (EPIPE) ends it quietly, by SIGPIPE with
// its default action, as other Unix tools end. Any other failure writes
// "emecalc: cannot write the transcript: <reason>" (or "emecalc: cannot write to the terminal:
// <reason>") on standard error and ends with status 1. Nothing more is read or written.
[[noreturn]] void EndOnWriteFailure(FailedOutput output, int error);

}  // namespace emecalc

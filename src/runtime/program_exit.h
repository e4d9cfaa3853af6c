#pragma once

namespace emecalc {

// Exit statuses of the program's ends.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;          // after a fatal report
inline constexpr int kExitBreak = 130;        // after Ctrl-C or Ctrl-Break during an entry
inline constexpr int kExitOnHangUp = 129;     // SIGHUP: 128 plus the signal number
inline constexpr int kExitOnTerminate = 143;  // SIGTERM: 128 plus the signal number
// The reader of the output has gone away where no SIGPIPE ends the process (Windows): 128 plus
// SIGPIPE's number, what a POSIX shell shows for an end by that signal.
inline constexpr int kExitOnBrokenPipe = 141;
// Exit statuses of the command line.
inline constexpr int kExitNotAllSolved = 1;  // a station, a file or the output failed
inline constexpr int kExitUsage = 2;         // the arguments cannot be used

// Carries the exit status from EndProgram up to the top of the program, which returns it.
struct ProgramEnd {
  int status;
};

// Raised by a key source when the process is told to end from outside (SIGTERM, SIGHUP);
// the top of the program ends through EndProgram with this status.
struct TerminationRequested {
  int status;
};

}  // namespace emecalc

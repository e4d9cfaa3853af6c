#pragma once

#include <optional>
#include <string>
#include <variant>

#include "runtime/run_time_error.h"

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

// The end of the program with nothing more to say: the closing question answered, the end of
// redirected input at a pause, or the process told to end from outside (SIGTERM, SIGHUP).
struct ProgramEnd {
  int status;
};

// Ctrl-C or Ctrl-Break during an entry.
struct BreakRequested {};

// A standard input that cannot be read at all (a directory, an I/O error).
struct InputUnreadable {
  int error;  // the errno of the failed read
};

// How the dialogue, or a step of it, came to an end instead of going on: the value that
// travels up to the top of the dialogue, which shows it (the report, "*Break*") and ends.
using Ending = std::variant<ProgramEnd, BreakRequested, RunTimeFailure, InputUnreadable>;

// Arguments the command line cannot use: the one line that names why. Each reading of an
// argument, and each check of several together, gives one, or nothing when they can be used.
struct UsageError {
  std::string problem;
};
using UsageCheck = std::optional<UsageError>;

inline int ExitStatus(const UsageError& /*usage*/) { return kExitUsage; }

// The exit status of an ending: its own for ProgramEnd, 130 for a break, 1 for the others.
inline int ExitStatus(const Ending& ending) {
  if (const auto* end = std::get_if<ProgramEnd>(&ending)) return end->status;
  if (std::holds_alternative<BreakRequested>(ending)) return kExitBreak;
  return kExitFatal;
}

}  // namespace emecalc

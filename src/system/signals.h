#pragma once

#include <functional>

namespace emecalc {

// Signals from outside the program, caught while the terminal is taken over: SIGINT (a
// Ctrl-Break), SIGTERM and SIGHUP (the program is told to end) and SIGWINCH (the terminal
// was resized). The handlers only note the signal; the key sources act on it when they next
// look at their input.
//
// Catches the signals (SIGWINCH only with watch_resize) and ignores SIGPIPE. A signal that
// was being ignored when the program started (SIGINT or SIGHUP under nohup) stays ignored.
void CatchSignals(bool watch_resize);

// Puts back the handling the signals had before CatchSignals.
void ReleaseSignals();

// Job control while the program holds a terminal: SIGTSTP runs hand_over, stops the process
// and, once it is continued, runs take_back; SIGCONT alone (after a SIGSTOP) runs take_back.
// A SIGTSTP that was being ignored when the program started stays ignored. ReleaseSignals
// puts both back.
void CatchJobControl(std::function<void()> hand_over, std::function<void()> take_back);

// Takes what has arrived for a key source: raises TerminationRequested once SIGTERM or SIGHUP
// has arrived, acts on job control, runs on_resize after a SIGWINCH, and returns how many
// SIGINTs arrived.
int TakeSignalsForKeys(const std::function<void()>& on_resize);

// True once SIGTERM or SIGHUP has arrived.
bool TerminationArrived();

// The terminal has gone away (its end of file, or EIO): a hang-up, as if SIGHUP had arrived,
// whether it has yet or not. Not while SIGHUP is ignored (under nohup); false then.
bool NoteHangUp();

// Where a blocked call was interrupted and the program cannot reach its usual end (a write to
// a pipe whose reader does not read): once SIGTERM or SIGHUP has arrived, hands back the
// terminal's modes and look (RescueTerminal) and ends the process with 143 or 129 at once.
// Returns when neither has arrived.
void EndOnTermination();

// A write past the file size limit (ulimit -f) then fails with EFBIG and takes the
// write-failure end, instead of SIGXFSZ ending the process with nothing said.
void IgnoreFileSizeSignal();

// The signals of the command line, the one part of this file that Windows has as well: on
// POSIX IgnoreFileSizeSignal, every other signal keeping its default action; on Windows
// Ctrl-C and Ctrl-Break end the program with STATUS_CONTROL_C_EXIT, as Windows ends a console
// program by default.
void PrepareCommandLineSignals();

enum class InputWait {
  Ready,   // the descriptor has input, or its end, to read
  NotYet,  // a signal arrived first, or the timeout ran out
  Closed,  // the descriptor is hung up or unusable: what is left can still be read
};

// Waits until fd has something to read or a caught signal arrives; timeout_ms as for poll
// (-1 waits as long as it takes, 0 only looks).
InputWait WaitForInput(int fd, int timeout_ms);

}  // namespace emecalc

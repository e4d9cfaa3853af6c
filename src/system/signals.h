#pragma once

namespace emecalc {

// Signals from outside the program, caught while the terminal is taken over: SIGINT (a
// Ctrl-Break), SIGTERM and SIGHUP (the program is told to end) and SIGWINCH (the terminal
// was resized), and job control. The handlers only note the signal and wake the front-end's
// loop, which takes them (TakeSignals) and acts on them.
//
// Catches the signals (SIGWINCH only with watch_resize) and ignores SIGPIPE. A signal that
// was being ignored when the program started (SIGINT or SIGHUP under nohup) stays ignored.
void CatchSignals(bool watch_resize);

// Puts back the handling the signals had before CatchSignals.
void ReleaseSignals();

// Job control while the program holds a terminal: SIGTSTP and SIGCONT are noted for the loop
// as well. A SIGTSTP that was being ignored when the program started stays ignored.
// ReleaseSignals puts both back.
void CatchJobControl();

// What has arrived since the loop last looked.
struct ArrivedSignals {
  int termination_status = 0;  // 143 or 129 once SIGTERM or SIGHUP has arrived, else 0
  int interrupts = 0;          // SIGINTs
  bool stop = false;           // SIGTSTP: hand the terminal over, StopProcess, take it back
  bool continued = false;      // SIGCONT alone (after a SIGSTOP): take the terminal back
  bool resized = false;        // SIGWINCH
};
ArrivedSignals TakeSignals();

// Stops the process as SIGTSTP's own action does; returns once it is continued (at once in
// an orphaned process group, which no shell could continue).
void StopProcess();

// 143 or 129 once SIGTERM or SIGHUP has arrived (or a hang-up was noted), else 0.
int TerminationStatus();

// The terminal has gone away (its end of file, or EIO): a hang-up, as if SIGHUP had arrived,
// whether it has yet or not. Not while SIGHUP is ignored (under nohup); false then.
bool NoteHangUp();

// How many SIGINTs have arrived since the start, whether taken or not: a write notes it before
// it writes, to tell afterwards whether one arrived while it was blocked.
int InterruptsSoFar();

// Where a blocked call was interrupted and the program cannot reach its usual end (a write to
// a pipe whose reader does not read): once SIGTERM or SIGHUP has arrived, hands back the
// terminal's modes and look, says the note at the end (RescueTerminal) and ends the process
// with 143 or 129 at once.
// Once a SIGINT has arrived since interrupts_before (InterruptsSoFar before the call), hands
// them back likewise and ends the process by SIGINT (status 130 to the shell): a Ctrl-C from
// outside while nothing moves stops the program, instead of waiting as a Ctrl-Break that the
// next pause would drop. Returns when none of them has arrived.
void EndOnTermination(int interrupts_before);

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

// Sleeps for the time, or until a caught signal arrives: the wait of a timed pause, which reads
// nothing (what is typed meanwhile stays unread until it is over).
void SleepForPause(int timeout_ms);

// Waits until fd has something to read or a caught signal arrives; timeout_ms as for poll
// (-1 waits as long as it takes, 0 only looks).
InputWait WaitForInput(int fd, int timeout_ms);

}  // namespace emecalc

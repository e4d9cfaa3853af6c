#pragma once

#include <termios.h>

#include <string_view>

#include "system/crash_end.h"

namespace emecalc {

// The last line of defence for the terminal: when the program crashes (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT), std::terminate is called, or any other signal arrives whose default action
// ends the process (SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, the real-time signals and the like),
// the terminal gets back the modes it had when the program found it, and the bytes armed here
// bring back its look (attributes, normal cursor keys, a visible cursor), with
// async-signal-safe calls only. Then the signal is raised again with its default action, so
// that the process ends as it would have ended without the rescue.

// CatchCrashes (crash_end.h) installs the signal handlers and the terminate handler; a
// terminate for want of memory ends, after the rescue, with the report of ReportOutOfMemory.

// What a crash hands back while the program has the terminal: its descriptor, its modes as
// found, and the bytes that restore its look. Bytes beyond the rescue's room are dropped.
void ArmRescue(int fd, const termios& modes, std::string_view bytes);

// Arms the modes of the terminal on standard input or output as they are now, with no bytes:
// what a crash or a failure hands back while the terminal is being taken over, before the
// display arms its own rescue. Nothing when neither is a terminal.
void ArmRescueOfFoundModes();

// The terminal has been handed back normally: a crash now leaves it alone.
void DisarmRescue();

// A line for standard error once the terminal is handed back, however the program ends: at
// its usual end (SayNoteAtEnd), at once during a blocked write (EndOnTermination), or by a
// crash (RescueTerminal). The line end is added; a note beyond the room is cut short.
void ArmNoteAtEnd(std::string_view note);

// Writes the armed note to standard error, once; async-signal-safe.
void SayNoteAtEnd() noexcept;

// Restores what is armed, then says the note at the end; async-signal-safe, and harmless
// when repeated.
void RescueTerminal() noexcept;

}  // namespace emecalc

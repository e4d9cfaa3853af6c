#pragma once

#include <termios.h>

#include <string_view>

namespace emecalc {

// The last line of defence for the terminal: when the program crashes (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) or std::terminate is called, the terminal gets back the modes it had when
// the program found it, and the bytes armed here bring back its look (attributes, normal cursor
// keys, a visible cursor), with async-signal-safe calls only. Then the signal is raised again
// with its default action, so that the process ends as the crash would have ended it.

// Installs the signal handlers and the terminate handler. Until something is armed they only
// pass the crash on.
void CatchCrashes();

// What a crash hands back while the program has the terminal: its descriptor, its modes as
// found, and the bytes that restore its look. Bytes beyond the rescue's room are dropped.
void ArmRescue(int fd, const termios& modes, std::string_view bytes);

// The terminal has been handed back normally: a crash now leaves it alone.
void DisarmRescue();

// Restores what is armed; async-signal-safe, and harmless when repeated.
void RescueTerminal() noexcept;

}  // namespace emecalc

#pragma once

namespace emecalc {

// How a crash ends the program, on every platform. On POSIX (crash_rescue.cpp) the handlers
// hand back the terminal first (crash_rescue.h) and let the signal end the process; on Windows,
// which has no terminal to hand back, only std::terminate is taken. A terminate for want of
// memory (a std::bad_alloc at a noexcept boundary, or an exception the runtime had no memory to
// allocate) is no crash: it ends with the report of ReportOutOfMemory and status 1.

// Installs the handlers. Until a terminal is armed (POSIX) they only pass the crash on.
void CatchCrashes();

// The report of an end for want of memory on standard error; allocates nothing.
void ReportOutOfMemory() noexcept;

// Whether std::terminate was called for want of memory; called only from a terminate handler.
bool EndedForWantOfMemory();

}  // namespace emecalc

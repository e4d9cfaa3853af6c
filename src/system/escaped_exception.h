#pragma once

#include <exception>
#include <new>

#include "runtime/program_exit.h"
#include "system/crash_end.h"

namespace emecalc {

// The report of an exception of no kind the program knows, once the terminal is back: one line
// on standard error; returns the exit status, 1.
int ReportUnexpectedFailure(const char* what);

// The end of the exception being handled, one that escaped the screens or a command-line form:
// hand_back gives the terminal back (if the program has one), then one line on standard error
// says why, and the exit status is returned. Called only from a catch block. hand_back is a
// template parameter, so that nothing is allocated on the way out of memory.
template <typename HandBackTerminal>
int EndOnEscapedException(const HandBackTerminal& hand_back) {
  hand_back();
  try {
    // Called only from a catch block, so there is an exception to throw again.
    // cppcheck-suppress rethrowNoCurrentException
    throw;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return kExitFatal;
  } catch (const std::exception& failure) {
    return ReportUnexpectedFailure(failure.what());
  } catch (...) {
    return ReportUnexpectedFailure("an exception of unknown type");
  }
}

}  // namespace emecalc

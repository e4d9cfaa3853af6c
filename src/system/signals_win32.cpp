#include "system/signals.h"

#include <windows.h>

namespace emecalc {
namespace {

// Runs on a thread of its own that the system starts for the event. The other console events
// (the window closed, the user logging off, a shut-down) are left to the system's own handler.
BOOL WINAPI EndOnControlC(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

// Windows's own handler does the same; set here so that every system that runs the program
// (wine ends it with status 0 otherwise) ends it alike.
void PrepareCommandLineSignals() { SetConsoleCtrlHandler(EndOnControlC, TRUE); }

}  // namespace emecalc

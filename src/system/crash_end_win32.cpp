#include "system/crash_end.h"

#include <cstdlib>
#include <exception>
#include <string_view>

#include "runtime/program_exit.h"
#include "system/checked_write.h"

namespace emecalc {
namespace {

[[noreturn]] void OnTerminate() {
  if (EndedForWantOfMemory()) {
    ReportOutOfMemory();
    std::_Exit(kExitFatal);
  }
  WriteMessage(2, "emecalc: ended by an unexpected failure\n");
  std::abort();
}

}  // namespace

// A crash of the processor's kind (an access violation) is left to Windows's own report.
void CatchCrashes() { std::set_terminate(OnTerminate); }

// WriteAll allocates nothing.
void ReportOutOfMemory() noexcept { WriteMessage(2, "emecalc: out of memory\n"); }

}  // namespace emecalc

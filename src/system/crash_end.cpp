#include "system/crash_end.h"

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>

namespace emecalc {

// A std::bad_alloc that reached a noexcept boundary, or no exception at all because the runtime
// could not allocate the one it was about to throw (its emergency pool is allocated at start-up
// and may be missing when memory was short from the beginning). In that case a block larger
// than an exception object cannot be had either. Any other terminate is a crash.
bool EndedForWantOfMemory() {
  if (std::current_exception() == nullptr) {
    constexpr std::size_t kExceptionRoom = 1024;  // more than the runtime asks for one
    void* const room = std::malloc(kExceptionRoom);
    static void* volatile kept = nullptr;  // keeps the probe from being optimised away
    kept = room;
    std::free(kept);
    return room == nullptr;
  }
  try {
    // Terminate handles the exception, so there is one to throw again, without allocating.
    // cppcheck-suppress rethrowNoCurrentException
    throw;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace emecalc

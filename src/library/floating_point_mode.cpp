#include "library/floating_point_mode.h"

#if defined(EMECALC_X86_MODES) && defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace emecalc {

#if defined(EMECALC_X86_MODES)
namespace {

// Every exception masked (bits 0 to 5, and the reserved bit 6 set as the unit keeps it), a
// 64-bit significand (precision control 11) and rounding to nearest (rounding control 00).
constexpr unsigned short kX87Control = 0x037F;

// Every exception masked (bits 7 to 12), rounding to nearest, no flush-to-zero and no
// denormals-are-zero; the exception flags (bits 0 to 5) left out of the comparison.
constexpr unsigned int kSseControl = 0x1F80;
constexpr unsigned int kSseFlags = 0x003F;

}  // namespace

FloatingPointMode::FloatingPointMode() {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control) : : "memory");
  if (control != kX87Control) {
    // The whole environment, so that the flags this call raises are not left behind for the
    // caller's own masks, which may trap on them.
    __asm__ volatile("fnstenv %0" : "=m"(x87_) : : "memory");
    const unsigned short ours = kX87Control;
    __asm__ volatile("fldcw %0" : : "m"(ours) : "memory");
    x87_changed_ = true;
  }
#if defined(__SSE__)
  sse_control_ = _mm_getcsr();
  if ((sse_control_ & ~kSseFlags) != kSseControl) {
    _mm_setcsr(kSseControl);
    sse_changed_ = true;
  }
#endif
}

FloatingPointMode::~FloatingPointMode() {
#if defined(__SSE__)
  if (sse_changed_) _mm_setcsr(sse_control_);
#endif
  if (x87_changed_) __asm__ volatile("fldenv %0" : : "m"(x87_) : "memory");
}
#else
FloatingPointMode::FloatingPointMode() = default;
FloatingPointMode::~FloatingPointMode() = default;
#endif

}  // namespace emecalc

#pragma once

// The floating-point mode the solving code needs, held for the time of one call from outside:
// on x86 the x87 unit at 64-bit precision, rounding to nearest, every exception masked, and the
// SSE unit rounding to nearest with every exception masked and no flushing of subnormals. The
// caller's modes come back when the call returns. Elsewhere the extended format is computed in
// software and there is nothing to set.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define EMECALC_X86_MODES 1
#endif

namespace emecalc {

class FloatingPointMode {
 public:
  FloatingPointMode();
  ~FloatingPointMode();
  FloatingPointMode(const FloatingPointMode&) = delete;
  FloatingPointMode& operator=(const FloatingPointMode&) = delete;

 private:
#if defined(EMECALC_X86_MODES)
  // The x87 environment (control, status and tag words, the last operation) as fnstenv stores
  // it in 32-bit form; saved only when the caller's control word differs from ours.
  struct X87Environment {
    unsigned char bytes[28];
  };
  X87Environment x87_{};
  bool x87_changed_ = false;
  unsigned int sse_control_ = 0;
  bool sse_changed_ = false;
#endif
};

}  // namespace emecalc

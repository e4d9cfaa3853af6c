#pragma once

// The bit pattern of a single-precision value and the value of a bit pattern. The one place
// that stands in for std::bit_cast where the C++ library lacks it (older libc++), with the
// compiler's builtin that std::bit_cast is made of.
#include <cstdint>
#include <version>
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace emecalc {

constexpr std::uint32_t BitsOf(float value) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint32_t>(value);
#else
  return __builtin_bit_cast(std::uint32_t, value);
#endif
}

constexpr float FloatWithBits(std::uint32_t bits) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<float>(bits);
#else
  return __builtin_bit_cast(float, bits);
#endif
}

}  // namespace emecalc

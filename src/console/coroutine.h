#pragma once

// The C++20 coroutine library, where the C++ library has it as <coroutine>; the C++ library of
// the web build (Emscripten's libc++ of LLVM 14) has the same under <experimental/coroutine>,
// which its compiler takes for C++20 coroutines as well.
#if __has_include(<coroutine>)
#include <coroutine>
namespace emecalc::coroutine {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace emecalc::coroutine
#else
#include <experimental/coroutine>
namespace emecalc::coroutine {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace emecalc::coroutine
#endif

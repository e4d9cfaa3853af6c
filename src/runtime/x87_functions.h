#pragma once

// ln x, e^x and 10^x of long double on the x87 unit itself (x86 with GCC or clang), so that the
// solver's results depend on no C library; in a few instructions, where the C library's general
// power function takes hundreds of cycles. They give what the GNU C library gave the solver
// before, bit for bit: X87NaturalLog is its logarithm (fyl2x, or fyl2xp1 of x - 1 near 1);
// X87Exponential reduces x log2(e) to the nearest integer i and the rest f with a 16-bit
// leading part of log2(e), whose products with integers are exact, and computes 2^f with f2xm1
// and 2^i with fscale, as that library's exponential does; X87TenToThe forms y = x log2(10)
// exactly with a 128-bit log2(10), splits it into the nearest integer n and the rest f,
// rounded once to 64 bits, and computes 2^f and 2^n the same way, as that library's power
// function ends; for the integers -3 to 3 it multiplies, as that function does.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define EMECALC_X87_FUNCTIONS 1

namespace emecalc {

// The natural logarithm of a finite x above zero.
long double X87NaturalLog(long double x);

// e^x for a finite x whose x log2(e) lies within +-32767.5: infinity beyond the range, 0 or a
// subnormal below it.
long double X87Exponential(long double x);

// 10^x for a finite x whose x log2(10) lies within +-32767.5.
long double X87TenToThe(long double x);

}  // namespace emecalc
#endif

// A C++ user's shared library built with link-time optimisation against libemecalc.a, whose own
// exception handling meets the library's: it must link, and its call must work.
#include <new>
#include <string>

#include "emecalc.h"

extern "C" int emecalc_user_version_length() {
  try {
    return static_cast<int>(std::string(emecalc_version()).size());
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

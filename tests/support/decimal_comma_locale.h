#pragma once

#include <clocale>

namespace emecalc {

// While it lives, the C library works in de_DE.UTF-8, a locale with a decimal comma; the build
// makes it for the number tests and points LOCPATH at it (on Windows German_Germany.1252, one of
// the system's own). `active` tells whether it is in place and really has a decimal comma. The
// C locale is restored at the end.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale()
      : active(std::setlocale(LC_ALL, kName) != nullptr &&
               std::localeconv()->decimal_point[0] == ',') {}
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  const bool active;

 private:
#ifdef _WIN32
  static constexpr const char* kName = "German_Germany.1252";
#else
  static constexpr const char* kName = "de_DE.UTF-8";
#endif
};

}  // namespace emecalc

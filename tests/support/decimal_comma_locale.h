#pragma once

#include <clocale>

namespace emecalc {

// While it lives, the C library works in de_DE.UTF-8, a locale with a decimal comma; the build
// makes it for the number tests and points LOCPATH at it. `active` tells whether it is in place
// and really has a decimal comma. The C locale is restored at the end.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale()
      : active(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
               std::localeconv()->decimal_point[0] == ',') {}
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  const bool active;
};

}  // namespace emecalc

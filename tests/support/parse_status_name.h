#pragma once

#include <string_view>

#include "numbers/number_parse.h"

namespace emecalc {

// A ParseStatus as the tests print it.
inline std::string_view StatusName(ParseStatus status) {
  switch (status) {
    case ParseStatus::Ok:
      return "Ok";
    case ParseStatus::Overflow:
      return "Overflow";
    case ParseStatus::TypeMismatch:
      return "TypeMismatch";
  }
  return "?";
}

}  // namespace emecalc

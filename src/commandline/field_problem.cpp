#include "commandline/field_problem.h"

namespace emecalc {

std::string_view FieldProblem(FieldStatus status) {
  switch (status) {
    case FieldStatus::Ok:
      return {};
    case FieldStatus::Overflow:
      return "Overflow";
    case FieldStatus::TypeMismatch:
      return "Type mismatch";
    case FieldStatus::NotANumber:
      return "not a number";
  }
  return {};
}

}  // namespace emecalc

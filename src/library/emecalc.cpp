// The C interface: each function converts between the C records and the solving libraries'
// own, under the floating-point mode they need, and lets no C++ exception out.
#include "library/emecalc.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "library/floating_point_mode.h"
#include "linkbudget/failure_cause.h"
#include "linkbudget/quantity_names.h"
#include "linkbudget/station_solve.h"
#include "numbers/number_field.h"
#include "numbers/number_format.h"
#include "runtime/run_time_error.h"

namespace emecalc {
namespace {

// Copies text into a fixed field of a record, cut to fit, and ends it with a NUL.
template <std::size_t Size>
void CopyText(char (&field)[Size], std::string_view text) {
  const std::size_t length = std::min(text.size(), Size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The record of a solve from the solution, with the C interface's counting from 0.
int Record(const StationSolution& solution, emecalc_solution& out) {
  for (int i = 0; i < EMECALC_QUANTITIES; ++i)
    out.value[i] = solution.values[static_cast<std::size_t>(i + 1)];
  out.unknown = solution.unknown - 1;
  out.location[0] = '\0';
  out.message[0] = '\0';
  out.cause[0] = '\0';
  if (solution.unknown == 0) {
    out.error = EMECALC_NOTHING_TO_SOLVE;
  } else if (solution.failure) {
    out.error = static_cast<int>(solution.failure->error);
    CopyText(out.location, FormatLocation(ReportedLocation(*solution.failure)));
    CopyText(out.message, ErrorMessage(solution.failure->error));
    try {
      CopyText(out.cause, FailureCause(solution));
    } catch (const std::bad_alloc&) {
      out.cause[0] = '\0';  // the rest of the record holds the failure all the same
    }
  } else {
    out.error = EMECALC_SOLVED;
  }
  return out.error;
}

}  // namespace
}  // namespace emecalc

extern "C" {

int emecalc_read_value(const char* text, float* value) {
  if (text == nullptr || value == nullptr) return EMECALC_NULL_ARGUMENT;
  const emecalc::FloatingPointMode mode;
  const emecalc::FieldResult field = emecalc::ReadNumberField(text);
  switch (field.status) {
    case emecalc::FieldStatus::Ok:
      *value = field.value;
      return EMECALC_SOLVED;
    case emecalc::FieldStatus::Overflow:
      return EMECALC_OVERFLOW;
    case emecalc::FieldStatus::TypeMismatch:
    case emecalc::FieldStatus::NotANumber:
      break;
  }
  return EMECALC_TYPE_MISMATCH;
}

int emecalc_solve(const float value[EMECALC_QUANTITIES], emecalc_solution* out) {
  if (value == nullptr || out == nullptr) return EMECALC_NULL_ARGUMENT;
  const emecalc::FloatingPointMode mode;
  emecalc::StationParameters station{};
  for (int i = 0; i < EMECALC_QUANTITIES; ++i) station[static_cast<std::size_t>(i + 1)] = value[i];
  return emecalc::Record(emecalc::SolveStation(station), *out);
}

size_t emecalc_format_value(float value, char* text, size_t size) {
  const emecalc::FloatingPointMode mode;
  char formatted[emecalc::kLongestNumberText];
  const std::size_t length = emecalc::FormatNumberInto(value, formatted);
  if (size > 0 && text != nullptr) {
    const std::size_t copied = std::min(length, size - 1);
    std::memcpy(text, formatted, copied);
    text[copied] = '\0';
  }
  return length;
}

const char* emecalc_quantity_name(int quantity) {
  if (quantity < 0 || quantity >= EMECALC_QUANTITIES) return nullptr;
  return emecalc::QuantityName(quantity + 1).data();  // a literal, so it ends with a NUL
}

const char* emecalc_version(void) { return EMECALC_VERSION; }

}  // extern "C"

/*
 * Computes the address reported for a failure from its formula and operation.
 */
#include "linkbudget/solve_failure.h"

namespace emecalc {
namespace {

constexpr std::uint16_t kSolverSegment = 0x7F76;
constexpr unsigned kFirstFormulaOffset = 0x0160;
constexpr unsigned kFormulaSpacing = 0x10;

}  // namespace

FailureLocation ReportedLocation(const SolveFailure& failure) {
  // NoisePowerDbw, number 3, starts at 0160 + 30 = 0190 in hexadecimal. Reordering Formula would
  // move the reported places.
  const unsigned offset = kFirstFormulaOffset +
                          kFormulaSpacing * static_cast<unsigned>(failure.formula) +
                          static_cast<unsigned>(failure.operation);
  return {kSolverSegment, static_cast<std::uint16_t>(offset)};
}

}  // namespace emecalc

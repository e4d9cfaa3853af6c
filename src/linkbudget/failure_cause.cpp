/*
 * Turns a failed solve into a phrase that names the operation and the quantity behind it.
 * FailureCause hands the failure and its link budget to Cause, which chooses first by formula,
 * then by operation and error. Where an intermediate result is at fault, the phrase usually leads
 * back to the station values it was computed from. Combinations without a phrase of their own fall
 * through to AnyCause, which knows only the error.
 */
#include "linkbudget/failure_cause.h"

#include <array>
#include <string_view>

#include "numbers/number_format.h"

namespace emecalc {
namespace {

// Both endings start with a space because they are appended directly to a phrase.
constexpr std::string_view kBeyond = " beyond the range";
constexpr std::string_view kFromSum = " from a decibel sum beyond the range";

// Each quantity as a cause names it, and its unit.
struct QuantityWords {
  std::string_view name;
  std::string_view unit;
};

// Indexed by parameter number, with an empty entry at 0, so the order must match that of the link
// budget's Parameters.
constexpr std::array<QuantityWords, kParameterCount + 1> kWords = {{
    {"", ""},
    {"transmit power", "W"},
    {"transmit feedline loss", "dB"},
    {"transmit antenna gain", "dBi"},
    {"path loss", "dB"},
    {"receive antenna gain", "dBi"},
    {"receive feedline loss", "dB"},
    {"receiver noise figure", "dB"},
    {"receiver bandwidth", "Hz"},
    {"signal-to-noise ratio", "dB"},
}};

// "receiver bandwidth of 0 Hz": a quantity of the station with its value.
std::string Of(const LinkBudget& budget, ParameterIndex i) {
  // The index is not checked; callers pass fixed numbers from 1 to 9.
  const QuantityWords& words = kWords[static_cast<std::size_t>(i)];
  return std::string(words.name) + " of " +
         PlainNumber(budget.Parameters[static_cast<std::size_t>(i)]) + " " +
         std::string(words.unit);
}

// The fixed article works because every name in kWords starts with a consonant.
std::string A(const LinkBudget& budget, ParameterIndex i) { return "a " + Of(budget, i); }

std::string NoisePower(const LinkBudget& budget) {
  return "a noise power of " + PlainNumber(budget.NoisePowerDbw) + " dBW";
}

// The cause when the failing formula is not one whose causes are told apart below.
std::string_view AnyCause(RunTimeError error) {
  // Without a default, a compiler can warn when a new error has no case here.
  switch (error) {
    case RunTimeError::IllegalFunctionCall:
      return "logarithm of zero or a negative number";
    case RunTimeError::DivisionByZero:
      return "division by zero";
    case RunTimeError::Overflow:
    case RunTimeError::InputPastEndOfFile:
      break;
  }
  return "a result beyond the range";
}

// Within a formula the tests run from the particular to the general: a closing return takes
// whatever the earlier ones let through, so their order matters. A break leads to AnyCause.
std::string Cause(const LinkBudget& b, RunTimeError error, Formula formula, Operation operation) {
  const bool divide = operation == Operation::Divide;
  const bool zero_divisor = error == RunTimeError::DivisionByZero;
  switch (formula) {
    case Formula::TransmitPowerDbw:  // P = 10 log10(V1)
      if (operation == Operation::Ln) return "logarithm of " + A(b, 1);
      break;
    case Formula::ReceiverNoiseTemperature:  // Tr = 290 (10^(V7/10) - 1)
      if (operation == Operation::PowerOfTen)
        return "10^(x/10) of " + A(b, 7) + std::string(kBeyond);
      return "receiver noise temperature from " + A(b, 7) + std::string(kBeyond);
    case Formula::SystemNoiseTemperature:  // Ts from L = 10^(V6/10) and Tr
      if (operation == Operation::PowerOfTen)
        return "10^(x/10) of " + A(b, 6) + std::string(kBeyond);
      // Names the noise figure because Tr, the other input of this formula, was computed from it.
      return "system noise temperature from " + A(b, 6) + " and " + A(b, 7) + std::string(kBeyond);
    case Formula::NoisePowerDbw:  // N = 10 log10(k Ts V8)
      if (operation != Operation::Ln) break;
      // The logarithm is of k Ts V8. With a bandwidth above zero, only Ts can make that zero or
      // less, so the blame passes to the values behind Ts. A feedline loss of -2 dB with a noise
      // figure of 0 dB gives about 183 - 230 = -47 K.
      if (!(b.Parameters[8] > 0)) return "logarithm of a noise power with " + A(b, 8);
      return "logarithm of a noise power with a system noise temperature of 0 K or below, from " +
             A(b, 6) + " and " + A(b, 7);
    // A sum of several decibel terms has no single one to blame, so here and in the other sums
    // only the result is named.
    case Formula::NoisePowerFromRatio:
      return "noise power" + std::string(kFromSum);
    case Formula::SystemTemperatureFromNoise:  // Ts = 10^(N/10) / (k V8)
      if (operation == Operation::PowerOfTen)
        return "10^(x/10) of " + NoisePower(b) + std::string(kBeyond);
      // The divisor is k V8, so a zero divisor means the bandwidth. A divide that fails with
      // another error while the bandwidth is 0 is worded as 0 divided by 0 on the next line.
      if (divide && zero_divisor) return Of(b, 8);
      if (divide && b.Parameters[8] == 0) return "0 divided by " + A(b, 8);
      return "system noise temperature from " + NoisePower(b) + " and " + A(b, 8) +
             std::string(kBeyond);
    case Formula::SignalToNoiseRatio:
      return "signal-to-noise ratio" + std::string(kFromSum);
    case Formula::ReceiverBandwidth:  // V8 = 10^(N/10) / (k Ts)
      // The solver computes this power through Exp, not PowerOfTen, so that is the operation to
      // test for, though the phrase still says 10^(x/10).
      if (operation == Operation::Exp)
        return "10^(x/10) of " + NoisePower(b) + std::string(kBeyond);
      // Both zero cases share one phrase, and only the prefix tells them apart. Ts is no station
      // value, so the two it came from are named.
      if (divide && (zero_divisor || b.SystemNoiseTemperature == 0))
        return std::string(zero_divisor ? "" : "0 divided by ") +
               "system noise temperature of 0 K, from " + A(b, 6) + " and " + A(b, 7);
      return "receiver bandwidth from " + NoisePower(b) + std::string(kBeyond);
    case Formula::ReceiverTemperatureFromSystem:  // Tr from Ts and L = 10^(V6/10)
      if (operation == Operation::PowerOfTen)
        return "10^(x/10) of " + A(b, 6) + std::string(kBeyond);
      // The divisor here is L itself, which depends on the receive feedline loss alone.
      if (divide && zero_divisor) return "loss ratio of 0, from " + A(b, 6);
      return "receiver noise temperature from " + A(b, 6) + std::string(kBeyond);
    case Formula::ReceiverNoiseFigure:  // V7 = 10 log10(1 + Tr/290)
      // Reached when Tr is -290 K or lower: at -290 the argument 1 + Tr/290 is exactly 0.
      if (operation == Operation::Ln)
        return "logarithm of a noise factor of 0 or below, from a receiver noise temperature of " +
               PlainNumber(b.ReceiverNoiseTemperature) + " K";
      break;
    case Formula::ReceiveFeedlineLoss:  // V6 = 10 log10((Ts + 230) / (Tr + 290))
      // Tr + 290 is 0 only for a noise figure far below zero; Ts + 230 is below zero only for a
      // bandwidth below zero. Both are known values only in a sweep, which keeps its unknown.
      if (divide && zero_divisor)
        return "receiver noise temperature of " + PlainNumber(b.ReceiverNoiseTemperature) +
               " K, from " + A(b, 7);
      // Ts is 10^(N/10) / (k V8) and takes its sign from the bandwidth, which is why the bandwidth
      // is named.
      if (operation == Operation::Ln)
        return "logarithm of a noise temperature ratio of 0 or below, from " + A(b, 8);
      return "receive feedline loss from a system noise temperature of " +
             PlainNumber(b.SystemNoiseTemperature) + " K and a receiver noise temperature of " +
             PlainNumber(b.ReceiverNoiseTemperature) + " K";
    case Formula::ReceiveAntennaGain:
      return "receive antenna gain" + std::string(kFromSum);
    case Formula::PathLoss:
      return "path loss" + std::string(kFromSum);
    case Formula::TransmitAntennaGain:
      return "transmit antenna gain" + std::string(kFromSum);
    case Formula::TransmitFeedlineLoss:
      return "transmit feedline loss" + std::string(kFromSum);
    case Formula::TransmitPowerFromRatio:
      return "transmit power in dBW" + std::string(kFromSum);
    case Formula::TransmitPower:  // V1 = 10^(P/10)
      // Every failure of this formula gets this phrase. A P of 400 dBW, for instance, asks for
      // 10^40 W, more than the 3.4e38 or so that single precision holds.
      return "10^(x/10) of a transmit power of " + PlainNumber(b.TransmitPowerDbw) + " dBW" +
             std::string(kBeyond);
  }
  return std::string(AnyCause(error));
}

}  // namespace

// Failure and budget come from the same solution, so the values quoted are those the failed solve
// left.
std::string FailureCause(const StationSolution& solution) {
  const SolveFailure& failure = *solution.failure;
  return Cause(solution.budget, failure.error, failure.formula, failure.operation);
}

}  // namespace emecalc

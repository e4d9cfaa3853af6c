#include "linkbudget/solver.h"

#include "runtime/checked_arithmetic.h"

// The link equation of a moon-bounce path, solved for each of its nine parameters:
//
//   S/N = P - V2 + V3 - V4 + V5 - N       (decibels; P = 10 log10(V1))
//   N   = 10 log10(k Ts V8)
//   Ts  = 60 + 290 (L - 1) + L Tr         (L = 10^(V6/10), the receive feedline's loss ratio)
//   Tr  = 290 (F - 1)                     (F = 10^(V7/10), the receiver's noise factor)
//
// Each line below is one formula with its grouping written out. It is computed in extended
// precision through the checked operations and rounded to single precision by StoreSingle
// where it is stored; a later formula reads the stored value. L, the ratios 10^(x/10) and
// ln(10) are never stored. A decibel value is always (ln(x) / ln(10)) * 10.
//
// A failing operation names its formula through the solve's own record (Solve below), which
// lives on the stack of one call of SolveUnknown: solves in different threads never meet.
//
// Evaluation order: C++ leaves open which operand of an operator is computed first, but no
// operation below has two operands that can both fail (stored values are finite, and L is
// computed by a statement of its own), so the failure a formula raises does not depend on it.

namespace emecalc {
namespace {

// Boltzmann's constant in J/K, as the single-precision number nearest 1.38e-23.
constexpr float kBoltzmann = 1.38e-23f;

// ln(10), the divisor of every decibel value, computed once as the program starts (it never
// fails, and needs no other value set up at start): a load where it is used, not a call, around
// which the x87 registers would have to be stored.
const Extended kLnOfTen = Ln(10);

// One solve: the link budget it works on and the formula it is computing, which names a
// failing operation's place.
struct Solve {
  LinkBudget& budget;
  Formula formula = Formula::TransmitPowerDbw;
};

// Begins a formula of the solve: an operation that fails from here on belongs to it.
LinkBudget& At(Solve& solve, Formula formula) {
  solve.formula = formula;
  return solve.budget;
}

// The stored values as one formula reads them, each widened exactly to extended precision.
struct StoredValues {
  std::array<Extended, kParameterCount + 1> V;  // V1 to V9
  Extended P, Tr, Ts, N;
};

StoredValues Read(const LinkBudget& budget) {
  StoredValues values;
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    values.V[static_cast<std::size_t>(i)] = budget.Parameters[static_cast<std::size_t>(i)];
  }
  values.P = budget.TransmitPowerDbw;
  values.Tr = budget.ReceiverNoiseTemperature;
  values.Ts = budget.SystemNoiseTemperature;
  values.N = budget.NoisePowerDbw;
  return values;
}

float& Parameter(LinkBudget& budget, ParameterIndex i) {
  return budget.Parameters[static_cast<std::size_t>(i)];
}

// Transmit power in dBW: P = (ln(V1) / ln(10)) * 10.
void StoreTransmitPowerDbw(Solve& solve) {
  LinkBudget& budget = At(solve, Formula::TransmitPowerDbw);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  budget.TransmitPowerDbw = StoreSingle((Ln(V[1]) / kLnOfTen) * 10);
}

// Receiver noise temperature from the noise figure: Tr = (10^(V7 / 10) * 290) - 290.
void StoreReceiverNoiseTemperature(Solve& solve) {
  LinkBudget& budget = At(solve, Formula::ReceiverNoiseTemperature);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  budget.ReceiverNoiseTemperature = StoreSingle((PowerOfTen(V[7] / 10) * 290) - 290);
}

// System noise temperature: Ts = ((L * 290) - 230) + (L * Tr).
void StoreSystemNoiseTemperature(Solve& solve) {
  LinkBudget& budget = At(solve, Formula::SystemNoiseTemperature);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  const Extended L = PowerOfTen(V[6] / 10);
  budget.SystemNoiseTemperature = StoreSingle(((L * 290) - 230) + (L * Tr));
}

// Noise power in dBW: N = (ln((Ts * V8) * k) / ln(10)) * 10.
void StoreNoisePowerDbw(Solve& solve) {
  LinkBudget& budget = At(solve, Formula::NoisePowerDbw);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  budget.NoisePowerDbw = StoreSingle((Ln((Ts * V[8]) * kBoltzmann) / kLnOfTen) * 10);
}

// Noise power from the signal-to-noise ratio: N = ((P - V2) + (V3 - V4)) + (V5 - V9).
void StoreNoisePowerFromRatio(Solve& solve) {
  LinkBudget& budget = At(solve, Formula::NoisePowerFromRatio);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  budget.NoisePowerDbw = StoreSingle(((P - V[2]) + (V[3] - V[4])) + (V[5] - V[9]));
}

// System noise temperature from the noise power: Ts = 10^(N / 10) / (k * V8).
void StoreSystemTemperatureFromNoise(Solve& solve) {
  LinkBudget& budget = At(solve, Formula::SystemTemperatureFromNoise);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  budget.SystemNoiseTemperature = StoreSingle(PowerOfTen(N / 10) / (kBoltzmann * V[8]));
}

// P, Tr, Ts and N in turn from the station's own values, as cases 9, 5, 4, 3 and 2 begin.
void StorePowerAndNoiseFromStation(Solve& solve) {
  StoreTransmitPowerDbw(solve);
  StoreReceiverNoiseTemperature(solve);
  StoreSystemNoiseTemperature(solve);
  StoreNoisePowerDbw(solve);
}

// Case 9: V9 = ((P - V2) + (V3 - V4)) + (V5 - N).
void SolveSignalToNoiseRatio(Solve& solve) {
  StorePowerAndNoiseFromStation(solve);
  LinkBudget& budget = At(solve, Formula::SignalToNoiseRatio);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 9) = StoreSingle(((P - V[2]) + (V[3] - V[4])) + (V[5] - N));
}

// Case 8: V8 = exp((ln(10) * N) / 10) / (Ts * k), that is 10^(N/10) / (k Ts).
void SolveReceiverBandwidth(Solve& solve) {
  StoreTransmitPowerDbw(solve);
  StoreReceiverNoiseTemperature(solve);
  StoreSystemNoiseTemperature(solve);
  StoreNoisePowerFromRatio(solve);
  LinkBudget& budget = At(solve, Formula::ReceiverBandwidth);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 8) = StoreSingle(Exp((kLnOfTen * N) / 10) / (Ts * kBoltzmann));
}

// Case 7: Tr = ((Ts - 60) - ((L * 290) - 290)) / L, stored;
//         then V7 = (ln((Tr / 290) + 1) / ln(10)) * 10.
void SolveReceiverNoiseFigure(Solve& solve) {
  StoreTransmitPowerDbw(solve);
  StoreNoisePowerFromRatio(solve);
  StoreSystemTemperatureFromNoise(solve);
  {
    LinkBudget& budget = At(solve, Formula::ReceiverTemperatureFromSystem);
    const auto [V, P, Tr, Ts, N] = Read(budget);
    const Extended L = PowerOfTen(V[6] / 10);
    budget.ReceiverNoiseTemperature = StoreSingle(((Ts - 60) - ((L * 290) - 290)) / L);
  }
  LinkBudget& budget = At(solve, Formula::ReceiverNoiseFigure);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 7) = StoreSingle((Ln((Tr / 290) + 1) / kLnOfTen) * 10);
}

// Case 6: V6 = (ln((Ts + 230) / (Tr + 290)) / ln(10)) * 10.
void SolveReceiveFeedlineLoss(Solve& solve) {
  StoreTransmitPowerDbw(solve);
  StoreNoisePowerFromRatio(solve);
  StoreSystemTemperatureFromNoise(solve);
  StoreReceiverNoiseTemperature(solve);
  LinkBudget& budget = At(solve, Formula::ReceiveFeedlineLoss);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 6) = StoreSingle((Ln((Ts + 230) / (Tr + 290)) / kLnOfTen) * 10);
}

// Case 5: V5 = ((N + V9) + (V2 - V3)) + (V4 - P).
void SolveReceiveAntennaGain(Solve& solve) {
  StorePowerAndNoiseFromStation(solve);
  LinkBudget& budget = At(solve, Formula::ReceiveAntennaGain);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 5) = StoreSingle(((N + V[9]) + (V[2] - V[3])) + (V[4] - P));
}

// Case 4: V4 = ((P - V2) + (V3 - V9)) + (V5 - N).
void SolvePathLoss(Solve& solve) {
  StorePowerAndNoiseFromStation(solve);
  LinkBudget& budget = At(solve, Formula::PathLoss);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 4) = StoreSingle(((P - V[2]) + (V[3] - V[9])) + (V[5] - N));
}

// Case 3: V3 = (((V9 - P) + V2) + (V4 - V5)) + N.
void SolveTransmitAntennaGain(Solve& solve) {
  StorePowerAndNoiseFromStation(solve);
  LinkBudget& budget = At(solve, Formula::TransmitAntennaGain);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 3) = StoreSingle((((V[9] - P) + V[2]) + (V[4] - V[5])) + N);
}

// Case 2: V2 = ((P - V9) + (V3 - V4)) + (V5 - N).
void SolveTransmitFeedlineLoss(Solve& solve) {
  StorePowerAndNoiseFromStation(solve);
  LinkBudget& budget = At(solve, Formula::TransmitFeedlineLoss);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 2) = StoreSingle(((P - V[9]) + (V[3] - V[4])) + (V[5] - N));
}

// Case 1: P = (((V2 - V3) + (V4 - V5)) + N) + V9, stored;
//         then V1 = exp((ln(10) * P) / 10), that is 10^(P/10).
void SolveTransmitPower(Solve& solve) {
  StoreReceiverNoiseTemperature(solve);
  StoreSystemNoiseTemperature(solve);
  StoreNoisePowerDbw(solve);
  {
    LinkBudget& budget = At(solve, Formula::TransmitPowerFromRatio);
    const auto [V, P, Tr, Ts, N] = Read(budget);
    budget.TransmitPowerDbw = StoreSingle((((V[2] - V[3]) + (V[4] - V[5])) + N) + V[9]);
  }
  LinkBudget& budget = At(solve, Formula::TransmitPower);
  const auto [V, P, Tr, Ts, N] = Read(budget);
  Parameter(budget, 1) = StoreSingle(Exp((kLnOfTen * P) / 10));
}

}  // namespace

void ChooseUnknown(LinkBudget& budget) {
  for (ParameterIndex i = 1; i <= kParameterCount; ++i) {
    if (Parameter(budget, i) < 0) budget.UnknownIndex = i;
  }
}

std::optional<SolveFailure> SolveUnknown(LinkBudget& budget) {
  Solve solve{budget};
  try {
    switch (budget.UnknownIndex) {
      case 9:
        SolveSignalToNoiseRatio(solve);
        break;
      case 8:
        SolveReceiverBandwidth(solve);
        break;
      case 7:
        SolveReceiverNoiseFigure(solve);
        break;
      case 6:
        SolveReceiveFeedlineLoss(solve);
        break;
      case 5:
        SolveReceiveAntennaGain(solve);
        break;
      case 4:
        SolvePathLoss(solve);
        break;
      case 3:
        SolveTransmitAntennaGain(solve);
        break;
      case 2:
        SolveTransmitFeedlineLoss(solve);
        break;
      case 1:
        SolveTransmitPower(solve);
        break;
      default:  // 0: no parameter chosen yet
        break;
    }
  } catch (const ArithmeticFailure& failure) {
    return SolveFailure{failure.error, solve.formula, failure.operation};
  }
  return std::nullopt;
}

}  // namespace emecalc

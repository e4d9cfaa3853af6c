/*
 * Solves the link equation for one of its nine values through a fixed chain of steps. Each step
 * hands its long double result to the caller's store rule and keeps the single that comes back.
 * Later steps read those singles from one shared result, so a rounding, or a neighbouring single
 * chosen by the rule, carries on down the chain. The order of calls within a case therefore
 * matters: a quantity read before its store is still 0.
 */
#include "reference_solver.h"

#include <cmath>

#include "check_invariant.h"

namespace emecalc::checks {
namespace {

using Extended = long double;

Extended Ln(Extended x) { return std::log(x); }
Extended Exp(Extended x) { return std::exp(x); }
Extended PowerOfTen(Extended x) { return std::pow(Extended{10}, x); }

// Computed with std::log, so possibly only at start-up: a call from another file's static
// initializer may find it still 0 and divide by it.
const Extended kLn10 = Ln(10);
// Boltzmann's constant as the single nearest to 1.38e-23 J/K.
constexpr float kBoltzmann = 1.38e-23f;

}  // namespace

ReferenceSolution ReferenceSolve(const StationParameters& v, int unknown, const StoreRule& store) {
  auto V = [&](int i) { return Extended{v[static_cast<std::size_t>(i)]}; };
  // The receive feedline's loss as a power ratio: never stored, so always extended.
  auto L = [&] { return PowerOfTen(V(6) / 10); };
  const Extended k = kBoltzmann;

  ReferenceSolution s;
  auto P = [&] { return Extended{s.transmit_power_dbw}; };
  auto Tr = [&] { return Extended{s.receiver_noise_temperature}; };
  auto Ts = [&] { return Extended{s.system_noise_temperature}; };
  auto N = [&] { return Extended{s.noise_power_dbw}; };
  auto StoreP = [&](Extended x) {
    s.transmit_power_dbw = store(StoredQuantity::TransmitPowerDbw, x);
  };
  auto StoreTr = [&](Extended x) {
    s.receiver_noise_temperature = store(StoredQuantity::ReceiverNoiseTemperature, x);
  };
  auto StoreTs = [&](Extended x) {
    s.system_noise_temperature = store(StoredQuantity::SystemNoiseTemperature, x);
  };
  auto StoreN = [&](Extended x) { s.noise_power_dbw = store(StoredQuantity::NoisePowerDbw, x); };
  auto StoreSolved = [&](Extended x) { s.solved = store(StoredQuantity::SolvedParameter, x); };

  // PowerFromWatts: P = (ln(V1) / ln(10)) * 10
  auto PowerFromWatts = [&] { StoreP((Ln(V(1)) / kLn10) * 10); };
  // ReceiverTemperatureFromFigure: Tr = (10^(V7 / 10) * 290) - 290
  auto ReceiverTemperatureFromFigure = [&] { StoreTr((PowerOfTen(V(7) / 10) * 290) - 290); };
  // SystemTemperatureFromLoss: Ts = ((L * 290) - 230) + (L * Tr)
  auto SystemTemperatureFromLoss = [&] { StoreTs(((L() * 290) - 230) + (L() * Tr())); };
  // NoiseFromSystemTemperature: N = (ln((Ts * V8) * k) / ln(10)) * 10
  auto NoiseFromSystemTemperature = [&] { StoreN((Ln((Ts() * V(8)) * k) / kLn10) * 10); };
  // NoiseFromRatio: N = ((P - V2) + (V3 - V4)) + (V5 - V9)
  auto NoiseFromRatio = [&] { StoreN(((P() - V(2)) + (V(3) - V(4))) + (V(5) - V(9))); };
  // SystemTemperatureFromNoise: Ts = 10^(N / 10) / (k * V8)
  auto SystemTemperatureFromNoise = [&] { StoreTs(PowerOfTen(N() / 10) / (k * V(8))); };

  // Cases 1 to 5 and 9 go from temperature to noise power. Cases 6, 7 and 8 lack a value that this
  // chain needs, so they take the noise power from the ratio V9 instead.
  switch (unknown) {
    case 9:
      PowerFromWatts();
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromSystemTemperature();
      // With 500, 1, 22, 252, 22, 0.5, 0.8 and 50 entered, P is 26.9897 and N about -189.5379, so
      // the ratio is 25.9897 - 230 + 211.5379 = 7.5276. The brackets fix the order of the
      // additions; regrouping could change the last bits.
      StoreSolved(((P() - V(2)) + (V(3) - V(4))) + (V(5) - N()));
      break;
    case 8:
      PowerFromWatts();
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromRatio();
      // This is 10^(N / 10) taken through Exp rather than PowerOfTen: equal in exact arithmetic,
      // but the last bits may differ.
      StoreSolved(Exp((kLn10 * N()) / 10) / (Ts() * k));
      break;
    case 7:
      PowerFromWatts();
      NoiseFromRatio();
      SystemTemperatureFromNoise();
      // SystemTemperatureFromLoss solved for Tr, with +230 split into -60 and +290. For Ts 161.20
      // and L 1.1220 it gives (101.20 - 35.39) / 1.1220, about 58.65.
      StoreTr(((Ts() - 60) - ((L() * 290) - 290)) / L());
      StoreSolved((Ln((Tr() / 290) + 1) / kLn10) * 10);
      break;
    case 6:
      PowerFromWatts();
      NoiseFromRatio();
      SystemTemperatureFromNoise();
      ReceiverTemperatureFromFigure();
      // L() would read V6, the value sought. Ts + 230 equals L * (Tr + 290), so the quotient is
      // the loss ratio itself.
      StoreSolved((Ln((Ts() + 230) / (Tr() + 290)) / kLn10) * 10);
      break;
    case 5:
      PowerFromWatts();
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromSystemTemperature();
      StoreSolved(((N() + V(9)) + (V(2) - V(3))) + (V(4) - P()));
      break;
    case 4:
      PowerFromWatts();
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromSystemTemperature();
      StoreSolved(((P() - V(2)) + (V(3) - V(9))) + (V(5) - N()));
      break;
    case 3:
      PowerFromWatts();
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromSystemTemperature();
      StoreSolved((((V(9) - P()) + V(2)) + (V(4) - V(5))) + N());
      break;
    case 2:
      PowerFromWatts();
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromSystemTemperature();
      StoreSolved(((P() - V(9)) + (V(3) - V(4))) + (V(5) - N()));
      break;
    case 1:
      ReceiverTemperatureFromFigure();
      SystemTemperatureFromLoss();
      NoiseFromSystemTemperature();
      // P comes from the rearranged sum because V1 is unknown. It must be stored first, as the
      // next line raises 10 to the rounded P.
      StoreP((((V(2) - V(3)) + (V(4) - V(5))) + N()) + V(9));
      StoreSolved(Exp((kLn10 * P()) / 10));
      break;
    default:
      Require(false, "solving cases are 1 to 9");
  }
  return s;
}

ReferenceSolution ReferenceSolve(const StationParameters& v, int unknown) {
  return ReferenceSolve(v, unknown,
                        [](StoredQuantity, long double x) { return static_cast<float>(x); });
}

}  // namespace emecalc::checks

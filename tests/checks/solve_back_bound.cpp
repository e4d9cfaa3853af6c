#include "solve_back_bound.h"

#include <cmath>
#include <limits>

#include "check_invariant.h"

namespace emecalc::checks {
namespace {

using Extended = long double;

const Extended kLn10 = std::log(Extended{10});
const Extended kDecibel = 10 / kLn10;  // d(10 log10 x) = kDecibel * dx / x

// The extended arithmetic of the formulas (64-bit significand) and the last bits of ln, exp
// and power add errors near 2^-60 relative; this margin covers them many times over.
constexpr Extended kExtendedMargin = 1e-9L;

// |10^(x/10) - 10^(y/10)| <= 10^(y/10) * (10^(d/10) - 1) whenever |x - y| <= d.
Extended PowerSpread(Extended d) { return std::expm1(kLn10 * d / 10); }

// |10 log10(a) - 10 log10(b)| <= -kDecibel * ln(1 - d / b) whenever |a - b| <= d < b.
Extended DecibelSpread(Extended d, Extended b) {
  Require(d < b, "the spread is smaller than the value");
  return -kDecibel * std::log1p(-d / b);
}

}  // namespace

long double HalfUnit(float x) {
  float magnitude = std::fabs(x);
  float above = std::nextafter(magnitude, std::numeric_limits<float>::infinity());
  return (Extended{above} - Extended{magnitude}) / 2;
}

long double SolveBackBound(const StationParameters& complete, int unknown,
                           const ReferenceSolution& forward, const ReferenceSolution& back) {
  auto V = [&](int i) { return Extended{complete[static_cast<std::size_t>(i)]}; };
  const Extended entered = V(unknown);
  const Extended L = std::pow(Extended{10}, V(6) / 10);
  const Extended F = std::pow(Extended{10}, V(7) / 10);

  // V9 was stored as the rounded decibel sum X = P - V2 + V3 - V4 + V5 - N, so each other
  // term of the sum, recovered from V9, carries that rounding: |V9 - X| <= HalfUnit(V9).
  // Where back recomputed P or N by the same step as forward (S1, S4), they are equal; any
  // shift between them (only possible if the two sides disagree in a last bit) is added.
  const Extended p_shift =
      unknown != 1
          ? std::fabs(Extended{back.transmit_power_dbw} - Extended{forward.transmit_power_dbw})
          : 0;
  const Extended n_shift =
      unknown <= 5 || unknown == 9
          ? std::fabs(Extended{back.noise_power_dbw} - Extended{forward.noise_power_dbw})
          : 0;
  const Extended sum_rounding = HalfUnit(complete[9]) + p_shift + n_shift;

  // The noise power recomputed from the signal-to-noise ratio (S5) differs from the one
  // case 9 stored by the rounding of V9 and its own store; the stored one differs from
  // 10 log10(Ts k V8) by its store. dN bounds |N(back) - 10 log10(Ts k V8)|.
  const Extended dN =
      sum_rounding + HalfUnit(back.noise_power_dbw) + HalfUnit(forward.noise_power_dbw);
  // The system noise temperature from that noise power (S6) against the stored forward one.
  const Extended dTs = Extended{forward.system_noise_temperature} * PowerSpread(dN) +
                       HalfUnit(back.system_noise_temperature);

  Extended bound = 0;
  switch (unknown) {
    case 9:
      // The same formulas on the same values: the same result.
      bound = p_shift + n_shift > 0 ? p_shift + n_shift + HalfUnit(back.solved) : 0;
      break;
    case 5:
    case 4:
    case 3:
    case 2:
      // A term of the decibel sum: Vc(back) = round(Vc +- (V9 - X)).
      bound = sum_rounding + HalfUnit(back.solved);
      break;
    case 1: {
      // P(back) = round(P(forward) + (V9 - X)), and P(forward) = round(10 log10 V1), so
      // |P(back) - 10 log10 V1| <= dP; then V1 = round(10^(P / 10)).
      Extended dP =
          sum_rounding + HalfUnit(back.transmit_power_dbw) + HalfUnit(forward.transmit_power_dbw);
      bound = entered * PowerSpread(dP) + HalfUnit(back.solved);
      break;
    }
    case 8: {
      // V8 = round(10^(N / 10) / (Ts k)) with the same Ts as forward (S3), so only dN
      // counts, and any difference of the two Ts values in ratio.
      Extended ts_ratio = std::fabs(std::log(Extended{back.system_noise_temperature} /
                                             Extended{forward.system_noise_temperature}));
      bound = entered * std::expm1(kLn10 * dN / 10 + ts_ratio) + HalfUnit(back.solved);
      break;
    }
    case 7: {
      // Forward Ts = round(A), A = 290 L - 230 + L Tr. Backward Tr = round((Ts - (290 L -
      // 230)) / L), so |Tr(back) - Tr(forward)| <= (dTs + HalfUnit(Ts forward)) / L +
      // HalfUnit(Tr back); Tr(forward) = round(290 (F - 1)). Then V7 = 10 log10(1 + Tr / 290)
      // against 10 log10 F.
      Extended dTr = (dTs + HalfUnit(forward.system_noise_temperature)) / L +
                     HalfUnit(back.receiver_noise_temperature) +
                     HalfUnit(forward.receiver_noise_temperature);
      bound = DecibelSpread(dTr / 290, F) + HalfUnit(back.solved);
      break;
    }
    case 6: {
      // (Ts + 230) / (Tr + 290) against L = (A + 230) / (Tr + 290), with the same Tr (S2);
      // |Ts(back) - A| <= dTs + HalfUnit(Ts forward).
      Extended a_plus_230 = Extended{forward.system_noise_temperature} + 230 -
                            HalfUnit(forward.system_noise_temperature);
      Extended tr_ratio = std::fabs(std::log((Extended{back.receiver_noise_temperature} + 290) /
                                             (Extended{forward.receiver_noise_temperature} + 290)));
      bound = DecibelSpread(dTs + HalfUnit(forward.system_noise_temperature), a_plus_230) +
              kDecibel * tr_ratio + HalfUnit(back.solved);
      break;
    }
    default:
      Require(false, "solving cases are 1 to 9");
  }
  return bound * (1 + kExtendedMargin) + std::fabs(entered) * kExtendedMargin * 1e-6L;
}

}  // namespace emecalc::checks

#include "astronomy/radio_path.h"

#include <cmath>
#include <numbers>

namespace emecalc {
namespace {

// 10 log10((4π)^3 D_a^2 D_b^2 / (λ^2 σ)), every length in metres, taken apart into its
// logarithms, λ = c / f among them, so that no frequency overflows a power on the way:
// 30 log10(4π) + 20 log10(D_a) + 20 log10(D_b) + 20 log10(f / c) - 10 log10(σ).
double PathLossDb(double frequency_mhz, double distance_a_km, double distance_b_km) {
  const double radius = kMoonRadiusKm * 1000;
  const double cross_section = kMoonReflectivity * std::numbers::pi * radius * radius;
  const double log_frequency_over_c = std::log10(frequency_mhz) + 6 - std::log10(kSpeedOfLightM_s);
  return 30 * std::log10(4 * std::numbers::pi) + 20 * std::log10(distance_a_km * 1000) +
         20 * std::log10(distance_b_km * 1000) + 20 * log_frequency_over_c -
         10 * std::log10(cross_section);
}

}  // namespace

double EchoPathLossDb(double frequency_mhz, double distance_km) {
  return PathLossDb(frequency_mhz, distance_km, distance_km);
}

double TwoStationPathLossDb(double frequency_mhz, double distance_a_km, double distance_b_km) {
  return PathLossDb(frequency_mhz, distance_a_km, distance_b_km);
}

// The rate over c first: a few millionths, so that no frequency overflows.
double EchoDopplerHz(double frequency_mhz, double range_rate_m_s) {
  return -2 * frequency_mhz * (range_rate_m_s * 1e6 / kSpeedOfLightM_s);
}

double TwoStationDopplerHz(double frequency_mhz, double range_rate_a_m_s, double range_rate_b_m_s) {
  return -frequency_mhz * ((range_rate_a_m_s + range_rate_b_m_s) * 1e6 / kSpeedOfLightM_s);
}

double EchoDelaySeconds(double distance_km) { return 2 * distance_km * 1000 / kSpeedOfLightM_s; }

}  // namespace emecalc

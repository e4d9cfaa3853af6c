#include "astronomy/radio_path.h"

#include <cmath>
#include <numbers>

namespace emecalc {
namespace {

// 10 log10((4π)^3 D_a^2 D_b^2 / (λ^2 σ)), every length in metres.
double PathLossDb(double frequency_mhz, double distance_a_km, double distance_b_km) {
  const double wavelength = kSpeedOfLightM_s / (frequency_mhz * 1e6);
  const double radius = kMoonRadiusKm * 1000;
  const double cross_section = kMoonReflectivity * std::numbers::pi * radius * radius;
  const double four_pi = 4 * std::numbers::pi;
  const double da = distance_a_km * 1000;
  const double db = distance_b_km * 1000;
  return 10 * std::log10(four_pi * four_pi * four_pi * da * da * db * db /
                         (wavelength * wavelength * cross_section));
}

}  // namespace

double EchoPathLossDb(double frequency_mhz, double distance_km) {
  return PathLossDb(frequency_mhz, distance_km, distance_km);
}

double TwoStationPathLossDb(double frequency_mhz, double distance_a_km, double distance_b_km) {
  return PathLossDb(frequency_mhz, distance_a_km, distance_b_km);
}

double EchoDopplerHz(double frequency_mhz, double range_rate_m_s) {
  return -2 * frequency_mhz * 1e6 * range_rate_m_s / kSpeedOfLightM_s;
}

double TwoStationDopplerHz(double frequency_mhz, double range_rate_a_m_s, double range_rate_b_m_s) {
  return -frequency_mhz * 1e6 * (range_rate_a_m_s + range_rate_b_m_s) / kSpeedOfLightM_s;
}

double EchoDelaySeconds(double distance_km) { return 2 * distance_km * 1000 / kSpeedOfLightM_s; }

}  // namespace emecalc

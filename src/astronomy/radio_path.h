#pragma once

namespace emecalc {

// The Moon as a radar target: its radius and the fraction of the power it reflects.
inline constexpr double kMoonRadiusKm = 1737.4;
inline constexpr double kMoonReflectivity = 0.065;
inline constexpr double kSpeedOfLightM_s = 299792458.0;

// The highest frequency the radio path takes, in MHz: 1 PHz, far above any radio band, and far
// below where a Doppler shift stops being a number the rows can write.
inline constexpr double kHighestFrequencyMhz = 1e9;

// The path loss of an echo off the Moon, in dB, from the radar equation:
// L = 10 log10((4π)^3 D^4 / (λ^2 σ)) with λ = c / f and σ = η π r^2.
double EchoPathLossDb(double frequency_mhz, double distance_km);

// The same for a path from one station to another, D^4 replaced by D_A^2 D_B^2.
double TwoStationPathLossDb(double frequency_mhz, double distance_a_km, double distance_b_km);

// The shift of a station's own echo, in Hz: -2 f Ḋ / c.
double EchoDopplerHz(double frequency_mhz, double range_rate_m_s);

// The shift of one station's signal heard at the other, in Hz: -f (Ḋ_A + Ḋ_B) / c.
double TwoStationDopplerHz(double frequency_mhz, double range_rate_a_m_s, double range_rate_b_m_s);

// The time from a station to the Moon and back, in seconds: 2 D / c.
double EchoDelaySeconds(double distance_km);

}  // namespace emecalc

#pragma once

// Random stations for the solver's checks, from a fixed seed: the sequence is the same on
// every platform that computes long double's exp and log alike.

#include <cstdint>
#include <random>

#include "linkbudget/station.h"

namespace emecalc::checks {

class StationRandom {
 public:
  explicit StationRandom(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [low, high]; mt19937_64's sequence is fixed by the standard, this mapping too.
  long double Uniform(long double low, long double high);
  long double LogUniform(long double low, long double high);
  bool Chance(unsigned percent) { return engine_() % 100 < percent; }

 private:
  std::mt19937_64 engine_;
};

// A station as a user might type it: power 1 W to 10 kW, feedline losses 0 to 5 dB, antenna
// gains 0 to 40 dBi, path loss 240 to 260 dB, noise figure 0.1 to 5 dB, bandwidth 1 Hz to
// 10 kHz; half of them with values of two decimals, half with arbitrary singles.
StationParameters RandomStation(StationRandom& random);

// A station no user would type: each value zero, or of either sign and any size from 1e-30
// to 1e30, so that the solver meets its failures and the ends of the ranges.
StationParameters WildStation(StationRandom& random);

}  // namespace emecalc::checks

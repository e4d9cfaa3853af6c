/*
 * Maps raw 64-bit engine outputs to station values, plausible or extreme. The order of the draws
 * is part of the result: adding, dropping or moving one changes the stations that follow from the
 * same seed.
 */
#include "random_station.h"

#include <algorithm>
#include <cmath>

namespace emecalc::checks {

long double StationRandom::Uniform(long double low, long double high) {
  // The top 53 bits times 2^-53 give a unit from 0 to 1 - 2^-53.
  long double unit = static_cast<long double>(engine_() >> 11) * 0x1p-53L;
  return low + (high - low) * unit;
}

long double StationRandom::LogUniform(long double low, long double high) {
  return std::exp(Uniform(std::log(low), std::log(high)));
}

StationParameters RandomStation(StationRandom& random) {
  bool typed = random.Chance(50);
  auto value = [&](long double x) {
    if (typed) x = std::round(x * 100) / 100;
    return static_cast<float>(x);
  };
  StationParameters v{};
  v[1] = value(random.LogUniform(1, 10000));
  v[2] = value(random.Uniform(0, 5));
  v[3] = value(random.Uniform(0, 40));
  v[4] = value(random.Uniform(240, 260));
  v[5] = value(random.Uniform(0, 40));
  v[6] = value(random.Uniform(0, 5));
  v[7] = value(std::max(0.1L, random.Uniform(0.1L, 5)));
  // The exp of a log may land just below 1, hence the lower clamp.
  v[8] = value(std::max(1.0L, random.LogUniform(1, 10000)));
  return v;
}

StationParameters WildStation(StationRandom& random) {
  StationParameters v{};
  for (int i = 1; i <= kParameterCount; ++i) {
    float x = 0;
    if (!random.Chance(10)) x = static_cast<float>(random.LogUniform(1e-30L, 1e30L));
    // Zeros are negated too, which yields -0.
    if (random.Chance(20)) x = -x;
    v[static_cast<std::size_t>(i)] = x;
  }
  return v;
}

}  // namespace emecalc::checks

#pragma once

// A second, independent evaluation of the nine solving cases of the link equation, written
// line by line from the formulas: extended (long double) intermediates, a rounding to single
// precision at every store, and nothing else.

#include <functional>

#include "linkbudget/station.h"

namespace emecalc::checks {

// The values a solving case stores, in the terms of the link equation.
enum class StoredQuantity {
  TransmitPowerDbw,          // P
  ReceiverNoiseTemperature,  // Tr
  SystemNoiseTemperature,    // Ts
  NoisePowerDbw,             // N
  SolvedParameter,           // the parameter named by the case
};

// Turns an extended result into the single-precision value that is stored for it.
using StoreRule = std::function<float(StoredQuantity, long double)>;

struct ReferenceSolution {
  float transmit_power_dbw = 0;
  float receiver_noise_temperature = 0;
  float system_noise_temperature = 0;
  float noise_power_dbw = 0;
  float solved = 0;  // the value stored for the parameter of the case
};

// Runs solving case `unknown` (1 to 9) on v; v[unknown] is not read.
ReferenceSolution ReferenceSolve(const StationParameters& v, int unknown, const StoreRule& store);

// The same with every store rounded to nearest, ties to even.
ReferenceSolution ReferenceSolve(const StationParameters& v, int unknown);

}  // namespace emecalc::checks

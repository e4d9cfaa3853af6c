#pragma once

#include <array>
#include <string_view>

namespace emecalc {

// A station parameter's number, 1 to 9, in prompt order.
using ParameterIndex = int;
inline constexpr ParameterIndex kParameterCount = 9;

// The nine single-precision values, indexed 1 to 9 by ParameterIndex; element 0 is unused.
using StationParameters = std::array<float, kParameterCount + 1>;

// The label shown before parameter i (1 to 9) on the entry and results screens.
std::string_view ParameterLabel(ParameterIndex i);

// The solver's data, which lives for the whole program and is never reset between runs.
struct LinkBudget {
  StationParameters Parameters{};  // V1 to V9
  int UnknownIndex = 0;            // 0 until a run has a negative value, then the last one solved
  float TransmitPowerDbw = 0;      // P
  float ReceiverNoiseTemperature = 0;  // Tr
  float SystemNoiseTemperature = 0;    // Ts
  float NoisePowerDbw = 0;             // N
};

}  // namespace emecalc

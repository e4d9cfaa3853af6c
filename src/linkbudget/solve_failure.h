#pragma once

#include <cstdint>

#include "runtime/checked_arithmetic.h"
#include "runtime/run_time_error.h"

namespace emecalc {

// The solver's formulas, each one line of the link equation that is computed and stored.
enum class Formula : std::uint8_t {
  TransmitPowerDbw,               // S1, P from V1
  ReceiverNoiseTemperature,       // S2, Tr from V7
  SystemNoiseTemperature,         // S3, Ts from V6 and Tr
  NoisePowerDbw,                  // S4, N from Ts and V8
  NoisePowerFromRatio,            // S5, N from the decibel sum
  SystemTemperatureFromNoise,     // S6, Ts from N and V8
  SignalToNoiseRatio,             // case 9
  ReceiverBandwidth,              // case 8
  ReceiverTemperatureFromSystem,  // case 7, Tr
  ReceiverNoiseFigure,            // case 7, V7
  ReceiveFeedlineLoss,            // case 6
  ReceiveAntennaGain,             // case 5
  PathLoss,                       // case 4
  TransmitAntennaGain,            // case 3
  TransmitFeedlineLoss,           // case 2
  TransmitPowerFromRatio,         // case 1, P
  TransmitPower,                  // case 1, V1
};

// A solve that could not be carried out: the error, the formula being computed and the
// operation of it that failed. The values the cause names are those the solve left in its
// link budget.
struct SolveFailure {
  RunTimeError error;
  Formula formula;
  Operation operation;
};

// The address a report shows for the failure. The solver's formulas stand at fixed places of
// segment 7F76, 16 apart from offset 0160 on in the order of Formula, and a failure is shown
// at its formula's offset plus the operation's number: a logarithm of S1 at 7F76:0164, a store
// of case 1's V1 at 7F76:0267. The places are the program's own, the same whatever compiler
// builds it.
FailureLocation ReportedLocation(const SolveFailure& failure);

}  // namespace emecalc

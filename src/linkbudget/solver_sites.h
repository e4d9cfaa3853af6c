#pragma once

#include <cstdint>

namespace emecalc {

// Where the solver reports a failing operation: its segment, and each formula's offset in it,
// 16 apart, so that the number of the failing operation (0 to 7, see Operation) added to the
// offset names the operation within its formula. The numbers are fixed: a report names the same
// place whatever compiler builds the program, and the command line reads the cause back from it.
inline constexpr std::uint16_t kSolverSegment = 0x7F76;

enum class Formula : std::uint16_t {
  TransmitPowerDbw = 0x0160,               // S1
  ReceiverNoiseTemperature = 0x0170,       // S2
  SystemNoiseTemperature = 0x0180,         // S3
  NoisePowerDbw = 0x0190,                  // S4
  NoisePowerFromRatio = 0x01A0,            // S5
  SystemTemperatureFromNoise = 0x01B0,     // S6
  SignalToNoiseRatio = 0x01C0,             // case 9
  ReceiverBandwidth = 0x01D0,              // case 8
  ReceiverTemperatureFromSystem = 0x01E0,  // case 7, Tr
  ReceiverNoiseFigure = 0x01F0,            // case 7, V7
  ReceiveFeedlineLoss = 0x0200,            // case 6
  ReceiveAntennaGain = 0x0210,             // case 5
  PathLoss = 0x0220,                       // case 4
  TransmitAntennaGain = 0x0230,            // case 3
  TransmitFeedlineLoss = 0x0240,           // case 2
  TransmitPowerFromRatio = 0x0250,         // case 1, P
  TransmitPower = 0x0260,                  // case 1, V1
};

}  // namespace emecalc

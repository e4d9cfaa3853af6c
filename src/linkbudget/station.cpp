/*
 * Maps a parameter number to its fixed label; the table is static, so a returned view stays valid
 * for the whole program.
 */
#include "linkbudget/station.h"

namespace emecalc {

std::string_view ParameterLabel(ParameterIndex i) {
  static constexpr std::array<std::string_view, kParameterCount + 1> kLabels = {
      "",
      "Transmit Station Power (watts)",
      "Transmit Feedline Loss (db)",
      "Transmit Antenna Gain (dbi)",
      "Path Loss (251.5 - 253.5)",
      "Receive Antenna Gain (dbi)",
      "Receive Feedline Loss (db)",
      "Receiver Noise Figure (db)",
      "Receiver Bandwidth (Hz)",
      "Signal to Noise Ratio (db)",
  };
  // Numbers outside 1 to 9, such as 10, give an empty view.
  if (i < 1 || static_cast<std::size_t>(i) >= kLabels.size()) return {};
  return kLabels[static_cast<std::size_t>(i)];
}

}  // namespace emecalc

/*
 * Translates between parameter numbers and their command-line names through one table indexed by
 * the number.
 */
#include "linkbudget/quantity_names.h"

#include <array>

namespace emecalc {
namespace {

constexpr std::array<std::string_view, kParameterCount + 1> kNames = {
    "",
    "tx_power_w",
    "tx_feedline_loss_db",
    "tx_antenna_gain_dbi",
    "path_loss_db",
    "rx_antenna_gain_dbi",
    "rx_feedline_loss_db",
    "rx_noise_figure_db",
    "rx_bandwidth_hz",
    "snr_db",
};

}  // namespace

// The view points into string literals, so it stays valid for the whole run.
std::string_view QuantityName(ParameterIndex i) {
  if (i < 1 || i > kParameterCount) return {};
  return kNames[static_cast<std::size_t>(i)];
}

ParameterIndex FindQuantity(std::string_view name_or_position) {
  if (name_or_position.size() == 1 && name_or_position[0] >= '1' && name_or_position[0] <= '9')
    return name_or_position[0] - '0';
  // Starts at 1 so that an empty text gives 0 by finding nothing, not by matching the filler
  // entry.
  for (ParameterIndex i = 1; i <= kParameterCount; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name_or_position) return i;
  return 0;
}

}  // namespace emecalc

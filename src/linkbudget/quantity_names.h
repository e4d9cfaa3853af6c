#pragma once

#include <string_view>

#include "linkbudget/station.h"

namespace emecalc {

// The name of quantity i (1 to 9) in the command line's options and output: tx_power_w,
// tx_feedline_loss_db, ... snr_db; the empty text for any other i.
std::string_view QuantityName(ParameterIndex i);

// The quantity that a name, or a position from 1 to 9, stands for; 0 when it is neither.
ParameterIndex FindQuantity(std::string_view name_or_position);

}  // namespace emecalc

#pragma once

// Puts text into the cells of a screen model, for tests that read a screen back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console_state.h"

namespace emecalc::testing {

// Writes the characters from row, column on (both from 1), keeping each cell's attribute.
inline void Put(Screen& screen, int row, int column, std::string_view text) {
  for (char c : text)
    screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column++ - 1)].character =
        static_cast<std::uint8_t>(c);
}

}  // namespace emecalc::testing

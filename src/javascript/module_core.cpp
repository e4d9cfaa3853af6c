// The WebAssembly side of the JavaScript module: the C interface itself (linked from the
// library), and the layout of its solution record, which index.js reads from the module's
// memory.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <iterator>

#include "library/emecalc.h"

// The record's size (field 0) and the offsets of value, unknown, error, location, message and
// cause (fields 1 to 6); -1 for any other field.
extern "C" EMSCRIPTEN_KEEPALIVE int emecalc_module_solution_layout(int field) {
  constexpr std::size_t kLayout[] = {sizeof(emecalc_solution),
                                     offsetof(emecalc_solution, value),
                                     offsetof(emecalc_solution, unknown),
                                     offsetof(emecalc_solution, error),
                                     offsetof(emecalc_solution, location),
                                     offsetof(emecalc_solution, message),
                                     offsetof(emecalc_solution, cause)};
  if (field < 0 || field >= static_cast<int>(std::size(kLayout))) return -1;
  return static_cast<int>(kLayout[field]);
}

/*
 * Sends messages through WriteAll; the named result satisfies its nodiscard.
 */
#include "system/checked_write.h"

namespace emecalc {

void WriteMessage(int fd, std::string_view message) {
  [[maybe_unused]] const bool written = WriteAll(fd, message);
}

}  // namespace emecalc

#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>

namespace emecalc {

// The whole text of a file the test wrote through fd, read back from its start.
inline std::string FileText(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

}  // namespace emecalc

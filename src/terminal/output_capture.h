#pragma once

#include <functional>
#include <optional>
#include <string>

namespace emecalc {

// Runs send with the descriptor pointing into a pipe and returns what send wrote to it; the
// descriptor points where it did before once this returns. A thread of its own reads the pipe
// while send writes, so that no amount of output can fill it. Nothing when a step fails (then
// the descriptor may be closed: it is never left pointing into the pipe).
std::optional<std::string> CaptureOutput(int fd, const std::function<void()>& send);

}  // namespace emecalc

#pragma once

#include <functional>
#include <string_view>

namespace emecalc {

// Writes bytes of the text transcript to its descriptor. When they cannot be written, hand_back
// runs (it gives the terminal back, if the program has one) and the program ends at once
// through EndOnWriteFailure: by SIGPIPE when the reader has gone away, else with
// "emecalc: cannot write the transcript: <reason>" and status 1.
void WriteTranscriptBytes(int fd, std::string_view bytes, const std::function<void()>& hand_back);

}  // namespace emecalc

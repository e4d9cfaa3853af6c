#pragma once

#include <string>

#include "console/console.h"

namespace emecalc {

// The text of one key for PollKey: one character for a character key, code 0 and the scan
// code for an extended key of the known set, empty for keys that are dropped (Ctrl-Break,
// other extended keys, code 253).
std::string KeyText(Key key);

// True for the scan codes of the extended keys that PollKey passes on (F1 to F12 with their
// Shift, Ctrl and Alt forms, Alt with a letter or a top-row key, the cursor and editing keys,
// Shift-Tab, Ctrl-PrtSc, Ctrl-2).
bool IsKnownExtendedKey(std::uint8_t scan);

// Returns at once: empty when no key is waiting, else the text of the oldest waiting key.
// With redirected input it takes the next byte, waiting for it, and ends the program
// normally at the end of the input.
std::string PollKey(Console& console);

// Waits, without spinning, for one key whose PollKey text is not empty and returns that text.
// Keys typed ahead beyond it stay queued. At the end of redirected input: the normal end.
std::string AwaitKey(Console& console);

}  // namespace emecalc

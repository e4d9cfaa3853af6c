#pragma once

#include <chrono>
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

// True when both standard input and standard output are the console (neither redirected).
bool IsInteractive(const Console& console);

// Shows the screen as it stands, then waits for a fixed time; keys typed meanwhile queue up.
void Pause(Console& console, std::chrono::milliseconds duration);

// Drops every key typed ahead and not yet read.
void DiscardTypedAhead(Console& console);

// Shows the screen, then waits, without spinning, for any one key at all and drops it; the
// end of the input ends the wait as well.
void AwaitAnyKey(Console& console);

}  // namespace emecalc

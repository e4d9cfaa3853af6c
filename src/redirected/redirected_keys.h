#pragma once

#include "console/key_queue.h"
#include "system/byte_input.h"

namespace emecalc {

// Keys from a standard input that is not the terminal: every byte is one key with that code
// (KeyOfInputByte), read one at a time as the dialogue asks for it, so that nothing is read
// ahead of the program. The line feed of a DOS line end and a byte-order mark at the start are
// dropped (ByteInput). The bytes come from the descriptor, or, for the node entry, from the
// pieces of input that have arrived (ByteInput::arrived).

// Reads the next byte, if one is there, and queues its key; once the input has ended (or
// failed: input.failure) the queue is marked ended. Never waits: the caller's loop waits
// until the descriptor is readable (or bytes are held: HoldsBytes).
void ReadRedirectedKey(ByteInput& input, KeyQueue& keys);

}  // namespace emecalc

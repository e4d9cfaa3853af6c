#pragma once

#include "console/key_queue.h"
#include "system/byte_input.h"

namespace emecalc {

// Keys from a standard input that is not the terminal: every byte is one key with that code
// (KeyOfInputByte), read one at a time as the dialogue asks for it, so that nothing is read
// ahead of the program. The line feed of a DOS line end is dropped (ByteInput).

// Reads the next byte, if one is there, and queues its key; once the input has ended (or
// failed: input.failure) the queue is marked ended. Never waits: the caller's loop waits
// until the descriptor is readable.
void ReadRedirectedKey(ByteInput& input, KeyQueue& keys);

// The same for bytes that have already been read (the node entry's standard input arrives in
// pieces): queues the key of the next byte of `bytes` from `taken` on, and returns how many
// bytes it took (the dropped line feed of a DOS line end goes with the byte after it).
std::size_t QueueRedirectedKey(ByteInput& input, KeyQueue& keys, const std::uint8_t* bytes,
                               std::size_t size);

}  // namespace emecalc

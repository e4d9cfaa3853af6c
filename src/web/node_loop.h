#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/console.h"
#include "redirected/transcript_display.h"
#include "system/byte_input.h"

namespace emecalc {

// The node entry's front-end: node's event loop is its loop. Standard input arrives in pieces
// (node_library.js reads it without blocking node, so that its signals reach the program
// meanwhile); each piece, and each signal, is a turn that feeds the dialogue its keys, a byte
// at a time as it asks for them, until it needs more input or is over. The screen is the text
// transcript on standard output, as for the native program with both redirected.
struct NodeProgram {
  explicit NodeProgram(int output_fd) : display(output_fd, nullptr, nullptr) {}
  TranscriptDisplay display;
  Console console{{}, {}, display};
  std::optional<Task<Ending>> dialogue;    // the dialogue on this console, once started
  std::array<std::uint8_t, 4096> piece{};  // the last piece of input, as node read it
  std::size_t piece_size = 0;
  std::size_t taken = 0;  // bytes of the piece already given to the dialogue
  ByteInput input;        // its line ends, its end and its failure
};

// Starts the dialogue on the program's console and runs the first turn.
void StartNode(NodeProgram& program, Task<Ending> dialogue);

// A piece of input has arrived in program.piece: its size, 0 at the end of the input, or minus
// the errno of a failed read. Runs a turn.
void PutNodeInput(NodeProgram& program, int size);

// A turn: the signals that have arrived, then the dialogue fed the bytes there are. True when
// the dialogue is over; false when it waits for more input (node_library.js then reads on).
bool RunNodeTurn(NodeProgram& program);

// The exit status, once the dialogue is over; after an unreadable input its message, then 1.
int NodeExitStatus(NodeProgram& program);

}  // namespace emecalc

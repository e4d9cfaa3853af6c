#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "terminal/colour_mode.h"

namespace emecalc {

// The program's hold on the terminal: its modes, the bytes that take it over and hand it
// back, the cursor's look, the bell, and every write to it.
class TerminalHold {
 public:
  // Takes the terminal on out_fd over, with the terminal description loaded for it: no echo,
  // no mapping of carriage returns and line feeds, each key as it is typed; when the keys come
  // from the terminal also no signal keys (Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q reach the line
  // editor) and its keypad sends the key sequences of the description. Draws on it when draws
  // is set. Opened() tells whether it worked. A note, when given, goes to standard error once
  // the terminal is handed back, however the program ends (ArmNoteAtEnd).
  TerminalHold(int out_fd, bool owns_out, bool draws, bool keys_from_terminal,
               const std::optional<std::string>& note_at_end = std::nullopt);
  ~TerminalHold();

  TerminalHold(const TerminalHold&) = delete;
  TerminalHold& operator=(const TerminalHold&) = delete;

  bool Opened() const { return taken_; }
  int out_fd() const { return out_fd_; }
  // How the screen's colours are drawn, chosen once from the terminal description: the one
  // place that decides whether the screen is drawn in colour or as on a monochrome terminal.
  ColourMode colour_mode() const { return colour_mode_; }
  bool has_cursor_style() const { return !cursor_style_.empty(); }

  // The bytes that set the cursor's look with the terminal's cursor-style capability.
  std::string CursorStyle(int style);

  void Bell();

  // Writes bytes to the terminal. A terminal that has hung up (EIO) is taken as a hang-up,
  // which the keys end the program on; any other failure ends the program after handing the
  // terminal back.
  void Send(std::string_view bytes);

  // Prepares what a crash restores on the terminal, for its present number of rows.
  void PrepareRescue(int rows);

  // Hands the terminal back: default colours, its modes, its keypad, a visible cursor in its
  // own style at the given place (0-based). What was drawn stays.
  void HandBack(int row, int column);

  // Job control: before the process stops, hands the terminal back as at the end, with the
  // cursor on its last row; once it is continued (after that stop or a SIGSTOP), takes it
  // over again. The display then draws everything again.
  void Suspend();
  void Resume();

 private:
  void FailedToWrite(int error);  // ends the program, unless the terminal has hung up
  bool SetModes(const termios& modes);
  std::string TakingBytes() const;
  std::string LeavingBytes(int row, int column) const;
  void ChooseColourMode();

  int out_fd_;
  bool owns_out_;
  bool draws_;
  bool keys_from_terminal_;
  int rows_;
  ColourMode colour_mode_ = ColourMode::None;
  std::optional<termios> found_modes_;  // the terminal's modes before the program took it
  std::string cursor_style_;
  std::string cursor_style_reset_;
  bool cursor_style_changed_ = false;
  bool taken_ = false;        // the terminal is in the program's modes
  bool handed_back_ = false;  // for good, at the end
  bool hung_up_ = false;      // a write found the terminal gone: nothing more is sent
};

// The number of rows of the terminal on fd: its window size, else its description's.
int TerminalRows(int fd);

}  // namespace emecalc

#pragma once

#include <termios.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/escape_decoder.h"

// ncurses last: it defines many short macro names.
#include <curses.h>

namespace emecalc {

// How the sixteen PC colours reach the terminal.
enum class ColourMode {
  Sixteen,  // colour pairs of 16 foregrounds and 8 backgrounds
  Eight,    // 8 colours; the bright foregrounds are bold
  None,     // monochrome: blinking cells in reverse video
};

// The program's one ncurses screen: the terminal's modes, its description, its input.
class CursesScreen : public ReadingSource {
 public:
  // Takes the terminal over: draws on out when draws is set, decodes the keys read from in
  // when keys_from_terminal is set. Opened() tells whether it worked.
  CursesScreen(FILE* out, bool owns_out, bool draws, bool keys_from_terminal, FILE* in = stdin);
  ~CursesScreen() override;

  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  bool Opened() const { return screen_ != nullptr; }
  int out_fd() const { return out_fd_; }
  ColourMode colour_mode() const { return colour_mode_; }
  bool has_cursor_style() const { return !cursor_style_.empty(); }

  // The pair whose colours ncurses's own pair 0 has taken on: the colours ncurses clears the
  // terminal with and leaves it in after each update. -1 while pair 0 is the terminal's own.
  int blank_pair() const { return blank_pair_; }

  // Gives pair 0 the colours of the pair, so that a clearing of the terminal uses them and
  // text in them needs no colour changes before and after it.
  void UseAsBlank(int pair);

  // Pair 0 back to the terminal's own colours.
  void UseDefaultBlank();

  // Sets the cursor's look with the terminal's cursor-style capability.
  void SendCursorStyle(int style);

  void Bell();

  // Sends what ncurses has drawn to the terminal (doupdate). A write that fails ends the
  // program, after handing the terminal back.
  void Update();

  // One reading from the keyboard without waiting; a started key sequence may wait the
  // escape delay for its rest. Nothing when no key is there.
  std::optional<Reading> Read() override;

  // The PC keys of the ncurses key codes of the terminal's key sequences.
  const KeyCodes& key_codes() const { return keys_; }

  // Prepares what a crash restores on the terminal, for its present size.
  void PrepareRescue();

  // Hands the terminal back: its modes, the keypad, a visible cursor in its own style at the
  // given place (0-based), default colours. What was drawn stays.
  void HandBack(int row, int column);

 private:
  // Writes bytes to the terminal; a failure ends the program after handing the terminal back.
  void Send(std::string_view bytes);
  void FailedToWrite(int error);  // ends the program, unless it is ending on a hang-up
  std::optional<std::string> TakeQueuedOutput();
  void LearnKeys();
  void SetUpColours();

  FILE* out_;
  bool owns_out_;
  bool draws_;
  int out_fd_ = -1;
  SCREEN* screen_ = nullptr;
  WINDOW* input_ = nullptr;
  ColourMode colour_mode_ = ColourMode::None;
  KeyCodes keys_;
  std::optional<termios> found_modes_;  // the terminal's modes before the program took it
  std::string cursor_style_;
  std::string cursor_style_reset_;
  std::string cursor_address_;
  bool cursor_style_changed_ = false;
  bool handing_back_ = false;
  int blank_pair_ = -1;
};

}  // namespace emecalc

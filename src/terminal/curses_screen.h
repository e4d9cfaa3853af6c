#pragma once

#include <termios.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/colour_mode.h"
#include "terminal/escape_decoder.h"

// ncurses last: it defines many short macro names.
#include <curses.h>

namespace emecalc {

// The reading of a byte that is no character of the locale's set.
inline constexpr char32_t kNoCharacter = 0xFFFD;

// The program's one ncurses screen: the terminal's modes, its description, its input.
class CursesScreen : public ReadingSource {
 public:
  // Takes the terminal over with the description of the terminal type: draws on out when
  // draws is set, decodes the keys read from in when keys_from_terminal is set. Opened()
  // tells whether it worked. A note, when given, goes to standard error once the terminal is
  // handed back.
  CursesScreen(const std::string& type, FILE* out, bool owns_out, bool draws,
               bool keys_from_terminal, std::optional<std::string> note_at_end = std::nullopt,
               FILE* in = stdin);
  ~CursesScreen() override;

  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  bool Opened() const { return screen_ != nullptr; }
  int out_fd() const { return out_fd_; }
  // How the screen's colours are drawn, chosen once from the terminal description: the one
  // place that decides whether the screen is drawn in colour or as on a monochrome terminal.
  ColourMode colour_mode() const { return colour_mode_; }
  bool has_cursor_style() const { return !cursor_style_.empty(); }

  // The bytes that set the cursor's look with the terminal's cursor-style capability.
  std::string CursorStyle(int style);

  void Bell();

  // Writes bytes to the terminal; a failure ends the program after handing the terminal back.
  void Send(std::string_view bytes);

  // One reading from the keyboard without waiting; a started key sequence may wait the
  // escape delay for its rest. Nothing when no key is there.
  std::optional<Reading> Read() override;

  // The PC keys of the ncurses key codes of the terminal's key sequences.
  const KeyCodes& key_codes() const { return keys_; }

  // Prepares what a crash restores on the terminal, for its present size.
  void PrepareRescue();

  // Hands the terminal back: default colours, its modes, the keypad, a visible cursor in its
  // own style at the given place (0-based). What was drawn stays.
  void HandBack(int row, int column);

 private:
  void FailedToWrite(int error);  // ends the program, unless it is ending on a hang-up
  std::optional<std::string> TakeQueuedOutput();
  void LearnKeys();
  void ChooseColourMode();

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
  bool utf8_ = true;  // the locale's character set is UTF-8; else read byte by byte
  std::optional<std::string> note_at_end_;
};

}  // namespace emecalc

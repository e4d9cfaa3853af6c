#include "terminal/terminal_hold.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "system/checked_write.h"
#include "system/crash_rescue.h"
#include "system/signals.h"
#include "system/write_failure.h"
#include "terminal/no_color.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

constexpr int kRowsWithoutSize = 24;

// The program's modes: no echo, carriage return and line feed as they are, and each key
// handed over as soon as it is typed. Raw: no signal keys and no flow control either.
termios ProgramModes(termios modes, bool raw) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  if (raw) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK);
  }
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

int TerminalRows(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  const int lines = NumberCapability("lines");
  return lines > 0 ? lines : kRowsWithoutSize;
}

TerminalHold::TerminalHold(int out_fd, bool owns_out, bool draws, bool keys_from_terminal,
                           const std::optional<std::string>& note_at_end)
    : out_fd_(out_fd),
      owns_out_(owns_out),
      draws_(draws),
      keys_from_terminal_(keys_from_terminal),
      rows_(TerminalRows(out_fd)) {
  if (draws_) {
    ChooseColourMode();
    cursor_style_ = Capability("Ss");
    cursor_style_reset_ = Capability("Se");
  }
  termios modes{};
  // When this fails the program ends at once, with its own message and no note.
  if (tcgetattr(out_fd_, &modes) != 0 || !SetModes(ProgramModes(modes, keys_from_terminal_)))
    return;
  found_modes_ = modes;
  taken_ = true;
  if (note_at_end) ArmNoteAtEnd(*note_at_end);
  PrepareRescue(rows_);
  Send(TakingBytes());
}

TerminalHold::~TerminalHold() {
  try {
    HandBack(rows_ - 1, 0);
  } catch (...) {
    RescueTerminal();  // out of memory while an exception unwinds: the modes and look at least
  }
}

bool TerminalHold::SetModes(const termios& modes) {
  while (tcsetattr(out_fd_, TCSADRAIN, &modes) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A drawing area of the whole terminal (no scrolling region left by another program), and
// the keypad sending the key sequences of the description.
std::string TerminalHold::TakingBytes() const {
  std::string bytes;
  if (draws_) bytes += ExpandedWith(Capability("csr"), 0, rows_ - 1);
  if (keys_from_terminal_) bytes += Expanded(Capability("smkx").c_str());
  return bytes;
}

// The terminal's own colours, its keypad's normal keys, and its own cursor at a place.
std::string TerminalHold::LeavingBytes(int row, int column) const {
  std::string bytes;
  if (draws_) bytes += Expanded(Capability("sgr0").c_str());
  if (keys_from_terminal_) bytes += Expanded(Capability("rmkx").c_str());
  if (draws_) {
    bytes += ExpandedWith(Capability("cup"), row, column);
    bytes += Expanded(Capability("cnorm").c_str());
    if (cursor_style_changed_) bytes += Expanded(cursor_style_reset_.c_str());
  }
  return bytes;
}

std::string TerminalHold::CursorStyle(int style) {
  cursor_style_changed_ = true;
  return ExpandedWith(cursor_style_, style);
}

void TerminalHold::Bell() {
  std::string bell = Capability("bel");
  if (bell.empty()) bell = Capability("flash");
  Send(Expanded(bell.c_str()));
}

void TerminalHold::PrepareRescue(int rows) {
  rows_ = rows;
  if (!found_modes_) return;
  std::string bytes;
  if (draws_) {
    bytes += ExpandedWith(Capability("csr"), 0, rows_ - 1);
    bytes += ExpandedWith(Capability("cup"), rows_ - 1, 0);
    bytes += Expanded(Capability("sgr0").c_str());
    bytes += Expanded(Capability("op").c_str());
    bytes += Expanded(Capability("cnorm").c_str());
    bytes += Expanded(cursor_style_reset_.c_str());
  }
  if (keys_from_terminal_) bytes += Expanded(Capability("rmkx").c_str());
  ArmRescue(out_fd_, *found_modes_, bytes);
}

void TerminalHold::HandBack(int row, int column) {
  if (handed_back_) return;
  handed_back_ = true;
  bool sent = true;
  int error = 0;
  if (taken_ && !hung_up_) {
    sent = WriteAll(out_fd_, LeavingBytes(row, column));
    error = errno;
  }
  // The modes come back even when the bytes could not be sent; the failure is taken up then.
  if (found_modes_) SetModes(*found_modes_);
  taken_ = false;
  DisarmRescue();
  if (!sent) FailedToWrite(error);
  if (owns_out_) close(out_fd_);
  ReleaseSignals();
  SayNoteAtEnd();
}

void TerminalHold::Suspend() {
  if (!taken_ || handed_back_) return;
  Send(LeavingBytes(rows_ - 1, 0));
  SetModes(*found_modes_);
  taken_ = false;
  DisarmRescue();
}

void TerminalHold::Resume() {
  if (handed_back_ || !found_modes_) return;
  // The modes as they are now, in case they were changed while the program was stopped.
  if (termios modes{}; tcgetattr(out_fd_, &modes) == 0 && !taken_) found_modes_ = modes;
  SetModes(ProgramModes(*found_modes_, keys_from_terminal_));
  taken_ = true;
  PrepareRescue(TerminalRows(out_fd_));
  Send(TakingBytes());
}

void TerminalHold::Send(std::string_view bytes) {
  if (hung_up_ || bytes.empty()) return;
  if (!WriteAll(out_fd_, bytes)) FailedToWrite(errno);
}

void TerminalHold::FailedToWrite(int error) {
  // A terminal that has hung up fails every write with EIO, often before its SIGHUP arrives:
  // the hang-up it is, and the key sources end the program on it when they next look.
  if (error == EIO && NoteHangUp()) {
    hung_up_ = true;
    return;
  }
  HandBack(rows_ - 1, 0);  // at most once: a failure while handing back comes straight here
  EndOnWriteFailure(FailedOutput::Terminal, error);
}

void TerminalHold::ChooseColourMode() {
  const int colours = NumberCapability("colors");
  const bool sets_colours = !Capability("setaf").empty() && !Capability("setab").empty();
  if (MonochromeRequested() || !sets_colours || colours < 8) {
    colour_mode_ = ColourMode::None;
  } else if (colours >= 16) {
    colour_mode_ = ColourMode::Sixteen;
  } else {
    colour_mode_ = ColourMode::Eight;
  }
}

}  // namespace emecalc

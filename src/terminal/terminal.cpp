// The real terminal behind the console: chooses among four arrangements, by what standard
// input and output are:
//   both the terminal:  the screen model is drawn with the terminal description's sequences,
//                       and the keyboard's bytes are decoded with its key sequences;
//   input redirected:   the screen is drawn, the keys are the bytes of standard input;
//   output redirected:  the screen goes out as a text transcript, and while standard input is
//                       the terminal its keys are still decoded (nothing is drawn);
//   both redirected:    no terminal at all.
//
// The screen is drawn at the terminal's top-left corner on the terminal's own screen, not on
// an alternate one, so that what the program drew stays there after it ends.

#include "terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "redirected/transcript_display.h"
#include "system/signals.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

// The locale's character set, as it is: the screen's glyphs go out in it, and typed
// characters are read in it.
void ChooseCharacterSet() { std::setlocale(LC_CTYPE, ""); }

// The base entries of a terminal type's family, most capable first, for a type that the
// terminfo database lacks.
std::vector<std::string> FamilyEntries(std::string_view name) {
  if (name.starts_with("xterm-")) return {"xterm-256color", "xterm"};
  if (name.starts_with("tmux-")) return {"tmux-256color", "screen"};
  if (name.starts_with("screen-") || name.starts_with("screen.")) return {"screen"};
  if (name.starts_with("rxvt-")) return {"rxvt"};
  return {};
}

// The terminal type to use: TERM, or where the terminfo database lacks it a base entry of its
// family (then said in substitute). A one-line reason when the terminal cannot be used.
struct TerminalType {
  std::string name;
  std::optional<std::string> substitute;  // the note for standard error at the end
  std::optional<std::string> problem;
};

TerminalType ChooseTerminalType(int fd, bool draws) {
  TerminalType type;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    type.problem = "emecalc: TERM is not set, so the terminal is unknown";
    return type;
  }
  type.name = term;
  const std::string quoted = "\"" + type.name + "\"";
  int status = 0;
  if (!LoadDescription(term, fd, status)) {
    if (status == 1) {
      type.problem = "emecalc: terminal type " + quoted + " is a hardcopy terminal";
      return type;
    }
    bool found = false;
    if (status == 0) {
      for (const std::string& entry : FamilyEntries(type.name)) {
        if (LoadDescription(entry.c_str(), fd, status)) {
          type.substitute = "emecalc: terminal type " + quoted +
                            " is not in the terminfo database; used \"" + entry + "\" instead";
          type.name = entry;
          found = true;
          break;
        }
      }
    }
    if (!found) {
      type.problem = status == -1
                         ? "emecalc: no terminal descriptions (terminfo) found for " + quoted
                         : "emecalc: unknown terminal type " + quoted;
      return type;
    }
  }
  // The description stays loaded for the screen and the keyboard.
  const bool places_cursor = !Capability("cup").empty();
  if (draws && !places_cursor)
    type.problem = "emecalc: terminal type \"" + type.name + "\" cannot place the cursor";
  return type;
}

}  // namespace

std::optional<Terminal> OpenTerminal() {
  const bool keys_from_terminal = isatty(STDIN_FILENO) == 1;
  const bool draws = isatty(STDOUT_FILENO) == 1;
  Terminal terminal;
  terminal.input.fd = STDIN_FILENO;
  if (!keys_from_terminal && !draws) {
    CatchSignals(false);
    terminal.display =
        std::make_unique<TranscriptDisplay>(STDOUT_FILENO, nullptr, [] { ReleaseSignals(); });
    return terminal;
  }

  ChooseCharacterSet();
  int out_fd = STDOUT_FILENO;
  bool owns_out = false;
  if (!draws) {
    // The keys still come from the terminal; the bell and the keypad go to it apart from
    // standard output.
    const char* name = ttyname(STDIN_FILENO);
    out_fd = open(name != nullptr ? name : "/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out_fd < 0) {
      std::fputs("emecalc: cannot open the terminal for its keyboard\n", stderr);
      return std::nullopt;
    }
    owns_out = true;
  }
  const TerminalType type = ChooseTerminalType(out_fd, draws);
  if (type.problem) {
    std::fprintf(stderr, "%s\n", type.problem->c_str());
    if (owns_out) close(out_fd);
    return std::nullopt;
  }
  CatchSignals(draws);
  auto hold =
      std::make_shared<TerminalHold>(out_fd, owns_out, draws, keys_from_terminal, type.substitute);
  if (!hold->Opened()) {
    std::fputs("emecalc: cannot take over the terminal\n", stderr);
    return std::nullopt;  // the hold puts back what it changed, and closes what it owns
  }
  if (draws) {
    auto display = std::make_unique<TerminalDisplay>(hold);
    terminal.drawn = display.get();
    terminal.display = std::move(display);
  } else {
    terminal.display = std::make_unique<TranscriptDisplay>(
        STDOUT_FILENO, [hold] { hold->Bell(); }, [hold] { hold->HandBack(0, 0); });
  }
  CatchJobControl();
  if (keys_from_terminal)
    terminal.keyboard.emplace(STDIN_FILENO, LearnTerminalKeys(), EscapeDelayMs());
  terminal.hold = std::move(hold);
  return terminal;
}

}  // namespace emecalc

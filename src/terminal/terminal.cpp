// The real terminal behind the console: chooses among four arrangements, by what standard
// input and output are:
//   both the terminal:  the screen model is drawn with the terminal description's sequences,
//                       ncurses decodes the keyboard;
//   input redirected:   the screen is drawn, the keys are the bytes of standard input;
//   output redirected:  the screen goes out as a text transcript, and while standard input is
//                       the terminal ncurses still decodes its keys (drawing nothing);
//   both redirected:    no terminal at all.
//
// The screen is drawn at the terminal's top-left corner on the terminal's own screen, not on
// an alternate one, so that what the program drew stays there after it ends.

#include "terminal/terminal.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "system/signals.h"
#include "terminal/curses_keyboard.h"
#include "terminal/curses_screen.h"
#include "terminal/hidden_screen_keys.h"
#include "terminal/redirected_input.h"
#include "terminal/terminal_display.h"
#include "terminal/terminfo.h"
#include "terminal/transcript_display.h"

// ncurses last: its terminfo header defines many short macro names.
#include <term.h>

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
  if (setupterm(term, fd, &status) != OK) {
    if (status == 1) {
      type.problem = "emecalc: terminal type " + quoted + " is a hardcopy terminal";
      return type;
    }
    bool found = false;
    if (status == 0) {
      for (const std::string& entry : FamilyEntries(type.name)) {
        if (setupterm(entry.c_str(), fd, &status) == OK) {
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
  const bool places_cursor = !Capability("cup").empty();
  del_curterm(cur_term);
  if (draws && !places_cursor)
    type.problem = "emecalc: terminal type \"" + type.name + "\" cannot place the cursor";
  return type;
}

}  // namespace

std::optional<Terminal> OpenTerminal() {
  const bool keys_from_terminal = isatty(STDIN_FILENO) == 1;
  const bool draws = isatty(STDOUT_FILENO) == 1;
  Terminal terminal;
  if (!keys_from_terminal && !draws) {
    CatchSignals(false);
    terminal.keys = std::make_unique<RedirectedInput>(STDIN_FILENO, nullptr);
    terminal.display =
        std::make_unique<TranscriptDisplay>(STDOUT_FILENO, nullptr, [] { ReleaseSignals(); });
    return terminal;
  }

  ChooseCharacterSet();
  FILE* out = stdout;
  bool owns_out = false;
  if (!draws) {
    // The keys still come from the terminal; ncurses talks to it apart from standard output.
    const char* name = ttyname(STDIN_FILENO);
    out = std::fopen(name != nullptr ? name : "/dev/tty", "w");
    if (out == nullptr) {
      std::fputs("emecalc: cannot open the terminal for its keyboard\n", stderr);
      return std::nullopt;
    }
    owns_out = true;
  }
  const TerminalType type = ChooseTerminalType(fileno(out), draws);
  if (type.problem) {
    std::fprintf(stderr, "%s\n", type.problem->c_str());
    if (owns_out) std::fclose(out);
    return std::nullopt;
  }
  CatchSignals(draws);
  auto screen = std::make_shared<CursesScreen>(type.name, out, owns_out, draws, keys_from_terminal,
                                               type.substitute);
  if (!screen->Opened()) {
    ReleaseSignals();
    std::fputs("emecalc: cannot take over the terminal\n", stderr);
    if (owns_out) std::fclose(out);
    return std::nullopt;
  }

  std::function<void()> on_resize;
  TerminalDisplay* drawn = nullptr;
  if (draws) {
    auto display = std::make_unique<TerminalDisplay>(screen);
    drawn = display.get();
    on_resize = [drawn] { drawn->Resize(); };
    terminal.display = std::move(display);
  } else {
    terminal.display = std::make_unique<TranscriptDisplay>(
        STDOUT_FILENO, [screen] { screen->Bell(); }, [screen] { screen->HandBack(0, 0); });
  }
  if (keys_from_terminal && drawn != nullptr) {
    terminal.keys = std::make_unique<HiddenScreenKeys>(
        std::make_unique<CursesKeyboard>(screen, on_resize),
        [drawn] { return drawn->ScreenHidden(); }, [screen] { screen->Bell(); });
  } else if (keys_from_terminal) {
    terminal.keys = std::make_unique<CursesKeyboard>(screen, on_resize);
  } else {
    terminal.keys = std::make_unique<RedirectedInput>(STDIN_FILENO, on_resize);
  }
  return terminal;
}

}  // namespace emecalc

// The real terminal behind the console: chooses among four arrangements, by what standard
// input and output are:
//   both the terminal:  ncurses draws the screen model and decodes the keyboard;
//   input redirected:   ncurses draws, the keys are the bytes of standard input;
//   output redirected:  the screen goes out as a text transcript, and while standard input is
//                       the terminal ncurses still decodes its keys (drawing nothing);
//   both redirected:    no terminal at all.
//
// The screen is drawn at the terminal's top-left corner on the terminal's own screen, not on
// an alternate one, so that what the program drew stays there after it ends.

#include "terminal/terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/curses_display.h"
#include "terminal/curses_keyboard.h"
#include "terminal/curses_screen.h"
#include "terminal/redirected_input.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"
#include "terminal/transcript_display.h"

// ncurses last: its terminfo header defines many short macro names.
#include <term.h>

namespace emecalc {
namespace {

// The screen's glyphs are Unicode. Under the plain C locale, which names no character set
// beyond ASCII, the terminal is taken to understand UTF-8, as nearly all do.
void ChooseCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Why the terminal cannot be used, or nothing when it can. Looks only at its description.
std::optional<std::string> TerminalTypeProblem(int fd, bool draws) {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0')
    return "emecalc: TERM is not set, so the terminal is unknown";
  const std::string quoted = std::string("\"") + name + "\"";
  int status = 0;
  if (setupterm(name, fd, &status) != OK) {
    if (status == 1) return "emecalc: terminal type " + quoted + " is a hardcopy terminal";
    if (status == -1) return "emecalc: no terminal descriptions (terminfo) found for " + quoted;
    return "emecalc: unknown terminal type " + quoted;
  }
  const bool places_cursor = !Capability("cup").empty();
  del_curterm(cur_term);
  if (draws && !places_cursor)
    return "emecalc: terminal type " + quoted + " cannot place the cursor";
  return std::nullopt;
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
  if (auto problem = TerminalTypeProblem(fileno(out), draws)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    if (owns_out) std::fclose(out);
    return std::nullopt;
  }
  CatchSignals(draws);
  auto screen = std::make_shared<CursesScreen>(out, owns_out, draws, keys_from_terminal);
  if (!screen->Opened()) {
    ReleaseSignals();
    std::fputs("emecalc: cannot take over the terminal\n", stderr);
    if (owns_out) std::fclose(out);
    return std::nullopt;
  }

  std::function<void()> on_resize;
  if (draws) {
    auto display = std::make_unique<CursesDisplay>(screen);
    on_resize = [shown = display.get()] { shown->Resize(); };
    terminal.display = std::move(display);
  } else {
    terminal.display = std::make_unique<TranscriptDisplay>(
        STDOUT_FILENO, [screen] { screen->Bell(); }, [screen] { screen->HandBack(0, 0); });
  }
  if (keys_from_terminal) {
    terminal.keys = std::make_unique<CursesKeyboard>(screen, on_resize);
  } else {
    terminal.keys = std::make_unique<RedirectedInput>(STDIN_FILENO, on_resize);
  }
  return terminal;
}

}  // namespace emecalc

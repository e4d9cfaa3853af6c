#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/console.h"
#include "web/page_display.h"

namespace emecalc {

// The page's front-end: the browser's event loop is its loop. A key from the page (a keydown, a
// button, a paste) is queued and resumes the dialogue when it waits for one; a pause is a
// timer of the page. After each turn the screen is presented once.
struct PageProgram {
  explicit PageProgram(std::uint8_t solved_attribute) : display(solved_attribute) {}
  PageDisplay display;
  Console console{{}, {}, display};
  std::optional<Task<Ending>> dialogue;  // the dialogue on this console, once started
  std::size_t dropped_seen = 0;          // the console's dropped keys, as the page was last told
};

// Starts the dialogue on the program's console, up to its first wait.
void StartPage(PageProgram& program, Task<Ending> dialogue);

// A key from the page; the dialogue goes on once the last key of the page's event has come
// (more_follow false), so that the keys of a paste arrive as typed ahead.
void PutPageKey(PageProgram& program, Key key, bool more_follow);

// The page's timer for the pause has run out.
void EndPagePause(PageProgram& program);

}  // namespace emecalc

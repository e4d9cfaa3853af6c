// The calls of page_moon_calls.h: linked into the page's program alone, and kept in it as its
// exports (the "used" attribute), though nothing in the program calls them.
#include "web/page_moon_calls.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "web/page_moon.h"

namespace {

// The answer in room of its own, for the page to read and release.
char* AnswerText(const std::string& answer) {
  char* text = static_cast<char*>(std::malloc(answer.size() + 1));
  if (text != nullptr) std::memcpy(text, answer.c_str(), answer.size() + 1);
  return text;
}

// The script's time, a whole number of seconds well within the years of the program.
std::int64_t SecondsOf(double unix_seconds) {
  constexpr double kLimit = 1e12;
  if (!(std::fabs(unix_seconds) < kLimit)) return 0;
  return static_cast<std::int64_t>(std::floor(unix_seconds));
}

}  // namespace

extern "C" {

__attribute__((used)) char* emecalc_page_moon_room(int bytes) {
  return bytes < 1 ? nullptr : static_cast<char*>(std::malloc(static_cast<std::size_t>(bytes)));
}

__attribute__((used)) void emecalc_page_moon_release(char* text) { std::free(text); }

__attribute__((used)) char* emecalc_page_moon_values(const char* request, double unix_seconds) {
  return AnswerText(emecalc::MoonPanelValues(request, SecondsOf(unix_seconds)));
}

__attribute__((used)) char* emecalc_page_moon_day(const char* request, double unix_seconds) {
  return AnswerText(emecalc::MoonPanelDay(request, SecondsOf(unix_seconds)));
}
}

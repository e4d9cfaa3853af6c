#pragma once

// The Moon's panel as the page's script calls the program (page/moon.js): exported from the
// page's WebAssembly program, each returns at once (none waits for a key). A request and an
// answer are texts ended by a zero byte, as MoonPanelValues and MoonPanelDay (page_moon.h)
// take and give them; times are whole seconds since 1970-01-01T00:00:00Z.
extern "C" {
// Room for a request of `bytes` bytes, or nothing when there is none; released with
// emecalc_page_moon_release.
char* emecalc_page_moon_room(int bytes);
// Releases a request's room or an answer.
void emecalc_page_moon_release(char* text);
// The answers, each released with emecalc_page_moon_release; nothing when there is no room.
char* emecalc_page_moon_values(const char* request, double unix_seconds);
char* emecalc_page_moon_day(const char* request, double unix_seconds);
}

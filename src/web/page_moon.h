#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emecalc {

// The Moon's panel of the page (page/moon.js lays it out): its three inputs read, and the
// Moon's values, windows and elevations for them worked out, as lines of fields separated by
// tabs.
//
// A request holds the texts of the inputs, each followed by a line feed: the station's
// locator, the frequency in MHz and the DX station's locator; an empty one is not given. An
// answer begins with a line "problem\tINPUT\tMESSAGE" for each input that is not what it
// should be (INPUT is locator, frequency or dx) and for a time outside the years the Moon is
// reckoned for (INPUT is time); the rest of the answer is worked out as if that input were
// empty, and it is empty without a locator or a time.

// The Moon at the time (whole seconds since 1970-01-01T00:00:00Z): "value\tLABEL\tTEXT" for
// each column of the command line's --moon row, in its order.
std::string MoonPanelValues(std::string_view request, std::int64_t unix_seconds);

// The 24 hours from the time: "span\tFROM\tTO" (their UTC texts); "window\tSTART\tEND\tSECONDS"
// for each window in which the Moon stands at or above the horizon at the station (and the DX
// station), as --windows gives them; and "elevation\tMINUTES\tDEGREES[\tDX DEGREES]" every 10
// minutes from the time, to 24 hours, with 3 decimals.
std::string MoonPanelDay(std::string_view request, std::int64_t unix_seconds);

}  // namespace emecalc

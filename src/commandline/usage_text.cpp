#include "commandline/usage_text.h"

namespace emecalc {

std::string_view HelpText() {
  return R"(Usage: emecalc                      the interactive screens
       emecalc --solve V1 ... V9    solve one station given on the command line
       emecalc --solve [FILE]...    solve a file of stations, one a line
       emecalc --help | --version

Works out the one unknown quantity of an Earth-Moon-Earth (moon-bounce) radio
station's link budget from the other eight. Give the unknown as a negative
value, such as -1; when several are negative, the last of them is solved.

The nine values, in this order:
  V1 transmit power (W)             V6 receive feedline loss (dB)
  V2 transmit feedline loss (dB)    V7 receiver noise figure (dB)
  V3 transmit antenna gain (dBi)    V8 receiver bandwidth (Hz)
  V4 path loss (dB)                 V9 signal-to-noise ratio (dB)
  V5 receive antenna gain (dBi)
Each is read as the entry screen reads it (1E3, 1D3, &HFF, 5%, 1 000).

With nine values, the solved value is printed alone. With files (- or none:
standard input), each line holds the nine values separated by commas, or by
blanks on a line without a comma; the output has one line for each input line:
the nine values separated by commas, the solved one in its place. Blank lines
and lines beginning with # are copied. A file whose name reads as a number is
given with its folder, as ./500.

Options:
  -s, --solve     solve from the command line instead of the screens
  -h, --help      show this text and end
  -V, --version   show the version and end
  --              end of the options
A value beginning with a minus sign and a digit or a point ends the options.

Exit status: 0 when everything was solved (and after the screens), 1 when a
station could not be solved or a file could not be read, 2 for a usage error.
The keys of the screens and the batch format are described in emecalc(1).
)";
}

std::string VersionText() { return std::string("emecalc ") + EMECALC_VERSION + "\n"; }

std::string UsageErrorText(std::string_view problem) {
  return "emecalc: " + std::string(problem) + "\nTry 'emecalc --help' for more information.\n";
}

}  // namespace emecalc

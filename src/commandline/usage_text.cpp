/*
 * Supplies the wording that the command line prints about itself: the help, the version with its
 * licence, and the message for a usage error. Nothing here writes or chooses an exit status;
 * RunCommandLine sends the first two to standard output and the last to the error descriptor. The
 * help is fixed text returned as a view, while the other two are assembled at each call and
 * returned as strings that the caller owns.
 */
#include "commandline/usage_text.h"

#include "commandline/quoted_bytes.h"

namespace emecalc {

// The view points into a string literal, which lasts as long as the program, so a caller may keep
// it and nothing is allocated. The text carries its own final line end, and Print adds none.
std::string_view HelpText() {
  // In a raw literal the backslashes ending the example lines are printed, not taken as line
  // joins, and a closing parenthesis directly before a double quote would end the text early. The
  // words restate rules kept elsewhere and must change with them: csv as the default is in
  // OutputOptions, V4 as the path loss is kPathLossIndex, and the second sweep varying fastest is
  // the inner loop of SolveStationForm. In the example tx_power_w=100:1500:100, ParseSweep counts
  // (15 - 1) / 1 = 14 steps in hundreds, plus the start, so 15 stations are written.
  return R"(Usage: emecalc                            the interactive screens
       emecalc --solve [OPTION]... V1 ... V9  solve one station
       emecalc --solve [OPTION]... [FILE]...  solve files of stations
       emecalc --moon [OPTION]...             the Moon seen from a station
       emecalc --help | --version

Works out the one unknown quantity of an Earth-Moon-Earth (moon-bounce) radio
station's link budget from the other eight. Give the unknown as a negative
value, such as -1; when several are negative, the last of them is solved.

The nine values, in this order, with their names for --sweep and the output:
  V1 transmit power (W)             tx_power_w
  V2 transmit feedline loss (dB)    tx_feedline_loss_db
  V3 transmit antenna gain (dBi)    tx_antenna_gain_dbi
  V4 path loss (dB)                 path_loss_db
  V5 receive antenna gain (dBi)     rx_antenna_gain_dbi
  V6 receive feedline loss (dB)     rx_feedline_loss_db
  V7 receiver noise figure (dB)     rx_noise_figure_db
  V8 receiver bandwidth (Hz)        rx_bandwidth_hz
  V9 signal-to-noise ratio (dB)     snr_db
Each is read as the entry screen reads it (1E3, 1D3, &HFF, 5%, 1 000).

Nine arguments of which at least eight read as numbers, or a first argument
that reads as one, are the nine values; one that does not read is an error.
Otherwise the arguments are files (- or none: standard input), a file whose
name reads as a number given with its folder, as ./500.

With nine values, the solved value is printed alone. Each line of a file
holds the nine values separated by semicolons, commas, or blanks (on a line
with neither), each perhaps in double quotes, one separator perhaps after the
last; the output has the station of each input line: its nine values
separated by commas, the solved one in its place. Blank lines, lines beginning
with # and a header line of names are copied. Line ends may be LF, CR LF or CR;
a UTF-8 byte-order mark first in a file is skipped.
A failure is told on standard error with its cause, for example
  emecalc: stations.csv:5: Illegal function call: logarithm of a transmit
  power of 0 W

Options:
  -s, --solve          solve from the command line instead of the screens
      --format=FORMAT  write each station as csv (the default: nine columns),
                       json (JSON Lines, one object a station) or text (a
                       labelled line a value); also the nine-value form
                         emecalc --solve --format=json 500 1 22 252 22 \
                           .5 .8 50 -1
      --header         with csv, a line of the nine names first
                         emecalc --solve --header stations.csv
      --sweep NAME=FROM:TO:STEP
                       solve once for each value of NAME (a name or 1 to 9)
                       from FROM to TO in exact decimal steps; twice for a
                       grid, the second varying fastest
                         emecalc --solve --sweep tx_power_w=100:1500:100 \
                           0 1 22 252 22 .5 .8 50 -1
  -h, --help           show this text and end
  -V, --version        show the version and the licence and end
  --                   end of the options
Options go before the values and files. A value beginning with a minus sign
and a digit or a point ends the options.

The Moon, for --moon and for moon as V4 of --solve:
      --moon           write the Moon seen from the station: time_utc,
                       azimuth_deg, elevation_deg, declination_deg,
                       distance_km, path_loss_db, doppler_hz, echo_delay_s,
                       with --dx also dx_azimuth_deg, dx_elevation_deg,
                       dx_distance_km, dx_path_loss_db, dx_doppler_hz (the
                       path losses and shifts with --frequency); as csv,
                       json or text by --format, with --header
                         emecalc --moon --locator JO60LJ --frequency 1296 \
                           --at 2027-01-03T20:00Z
      --locator LOC    the station: a Maidenhead locator of 4, 6 or 8
                       characters, the centre of its square
      --position LAT,LON[,HEIGHT]
                       the station in degrees north and east, and metres
                       above the WGS84 ellipsoid
                         emecalc --moon --position 50.4,12.96,300
      --dx LOC, --dx-position LAT,LON[,HEIGHT]
                       the other station of a path between two
                         emecalc --moon --locator JO60LJ --dx FN42
      --frequency MHZ  the frequency of the path loss and the Doppler shifts
      --at TIME        a UTC time such as 2027-01-03T20:00Z (the default: now)
      --from TIME --to TIME --step DURATION
                       a row for each step from FROM to TO; DURATION as 30s,
                       10m, 1h, 1d or 1h30m
                         emecalc --moon --locator JO60LJ --from \
                           2027-01-03T18:00Z --to 2027-01-04T06:00Z --step 10m
      --windows        with --from and --to: the times in which the Moon is
                       at least --min-elevation high at the station (and at
                       the DX station), as start_utc, end_utc, duration_s
      --min-elevation DEG
                       the lowest elevation of a window, -90 to 90 (default 0)
                         emecalc --moon --windows --locator JO60LJ --dx FN42 \
                           --min-elevation 10 --from 2027-01-03T00:00Z \
                           --to 2027-01-10T00:00Z
With moon as V4 of --solve, the path loss is the one --moon writes, as if its
7 digits had been typed; with --from, --to and --step one station a time:
  emecalc --solve --locator JO60LJ --dx FN42 --frequency 1296 \
    --from 2027-01-03T18:00Z --to 2027-01-04T06:00Z --step 10m \
    500 1 30 moon 30 .5 .8 50 -1

Exit status: 0 when everything was solved (and after the screens), 1 when a
station could not be solved or a file could not be read, 2 for a usage error.
The keys of the screens and the batch format are described in emecalc(1).
)";
}

// The result is a temporary at the call in RunCommandLine; it lives until Print returns, which is
// long enough for Print's view of it. A view kept beyond that statement would dangle.
std::string VersionText() {
  // The left operand has to be a std::string, because + does not join two character arrays. The
  // adjacent literals below are merged into one before the addition, so they need no + between
  // them.
  return std::string("emecalc ") + EMECALC_VERSION +
         "\n"
         "Copyright (C) 2026 the emecalc developers\n"
         "License: MIT\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The problem comes without a line end or the program's name, as ParseSweep builds it, and may
// repeat an argument's bytes exactly as they were typed.
std::string UsageErrorText(std::string_view problem) {
  // Only the problem is quoted: quoting the whole message would turn its own line ends into \012.
  // An argument holding a line feed, such as a, LF, b, appears as a\012b, so the message keeps to
  // two lines whatever was typed.
  return "emecalc: " + QuotedBytes(problem) + "\nTry 'emecalc --help' for more information.\n";
}

}  // namespace emecalc

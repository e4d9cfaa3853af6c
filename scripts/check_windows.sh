#!/usr/bin/env bash
# Checks the Windows zip of a MinGW-w64 build folder: unpacks it into a temporary folder and
# runs the program from there under wine, with a clean environment, against this machine's
# program. The zip holds the program, the README and the licence; the program loads only
# Windows's own DLLs; every command-line form (one-shot, batch, each format, sweeps, errors,
# --moon with its rows, windows and path loss) writes the same bytes and ends with the same
# status as on Linux, input with DOS line ends included; without arguments it says in one line
# that the screens need a terminal (status 2); a closed pipe ends it quietly with 141, a full
# disk is told as on Linux, and Ctrl-C ends it with Windows's STATUS_CONTROL_C_EXIT.
#
#   scripts/check_windows.sh WINDOWS_BUILD_FOLDER NATIVE_PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(cd "$1" && pwd)
native=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
wine_pid=
trap '[ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "check_windows: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$folder/CMakeCache.txt")
name=emecalc-$version-windows-x86_64
[ -f "$folder/$name.zip" ] || fail "no $folder/$name.zip"
(cd "$work" && cmake -E tar xf "$folder/$name.zip")
unpacked=$work/$name
found=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
[ "$found" = "./$name/LICENSE.txt ./$name/README.md ./$name/emecalc.exe " ] ||
  fail "the zip holds $found"
cmp -s "$unpacked/README.md" README.md || fail "the zip's README.md is not the README"
cmp -s "$unpacked/LICENSE.txt" LICENSE || fail "the zip's LICENSE.txt is not the licence"

# The DLLs the program imports: Windows's own alone (no C++, GCC or thread runtime DLL).
imports=$(x86_64-w64-mingw32-objdump -p "$unpacked/emecalc.exe" | sed -n 's/^\tDLL Name: //p' |
  tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ "$imports" = "kernel32.dll msvcrt.dll " ] || fail "the program imports $imports"

# None of the C library's long double or float maths is linked in (the program's own ln, e^x
# and 10^x are; MinGW-w64's differ from glibc's).
NM=x86_64-w64-mingw32-nm scripts/check_imports.sh "$folder/emecalc.exe"
planted=$folder/tests/emecalc_planted_maths_import.exe
! NM=x86_64-w64-mingw32-nm scripts/check_imports.sh "$planted" 2>"$work/planted.err" &&
  grep -qx 'imports expl' "$work/planted.err" ||
  fail "the import check does not find the expl of $planted: $(cat "$work/planted.err")"

# Each run starts from the unpacked folder with a clean environment: nothing of the build's
# PATH or WINEPATH, a prefix of the build folder's own, no display.
wine_program=(env -i -C "$unpacked" HOME="$HOME" PATH=/usr/bin:/bin
  WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  /usr/lib/wine/wine64 ./emecalc.exe)
wine_program() { "${wine_program[@]}" "$@"; }

# same_as_native NAME INPUT ARGUMENT...: both programs on the same standard input (a file)
# write the same standard output and error and end with the same status.
compared=0
same_as_native() {
  local label=$1 input=$2 status
  shift 2
  status=0
  (cd "$work" && "$native" "$@") <"$input" >"$work/linux.out" 2>"$work/linux.err" || status=$?
  echo "$status" >"$work/linux.status"
  status=0
  wine_program "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err" || status=$?
  echo "$status" >"$work/windows.status"
  for stream in out err status; do
    cmp -s "$work/linux.$stream" "$work/windows.$stream" ||
      fail "$label: standard $stream differs from Linux's: $(diff "$work/linux.$stream" \
        "$work/windows.$stream" | head -n 6)
(Windows: status $(cat "$work/windows.status"), error $(head -c 600 "$work/windows.err"))"
  done
  compared=$((compared + 1))
}

samples=$PWD/tests/commandline/batch_samples
# The files are read by the same relative name from the unpacked folder and from $work.
cp "$samples/mixed.csv" "$samples/failing.csv" "$unpacked/"
cp "$samples/mixed.csv" "$samples/failing.csv" "$work/"
mkdir -p "$unpacked/folder" "$work/folder"
: >"$work/nothing"
printf '# DOS line ends\r\n500,1,22,252,22,.5,.8,50,-1\r\n500;1;22;252;22;.5;.8;-1;3\r\n\r\n1,2\r\n' \
  >"$work/dos.csv"
worked=(500 1 22 252 22 .5 .8 50 -1)
same_as_native "--version" "$work/nothing" --version
same_as_native "--help" "$work/nothing" --help
same_as_native "one station" "$work/nothing" --solve "${worked[@]}"
for format in csv json text; do
  same_as_native "one station as $format" "$work/nothing" --solve --format="$format" "${worked[@]}"
  same_as_native "a batch as $format" "$work/dos.csv" --solve --header --format="$format"
done
same_as_native "a sweep" "$work/nothing" --solve --sweep tx_power_w=100:1500:100 0 1 22 252 22 .5 .8 50 -1
same_as_native "a grid of sweeps as json" "$work/nothing" --solve --format=json --sweep 1=100:300:100 \
  --sweep rx_noise_figure_db=.2:.6:.1 0 1 22 252 22 .5 .8 50 -1
from=(--from 2027-01-03T00:00Z --to 2027-01-05T00:00Z)
same_as_native "the Moon at a time" "$work/nothing" --moon --locator JO60LJ --frequency 1296 \
  --at 2027-01-03T20:00Z
same_as_native "the Moon over a path in steps, as json" "$work/nothing" --moon --format=json \
  --locator JO60LJ --dx FN42 --frequency 144 "${from[@]}" --step 17m
same_as_native "the Moon's windows as text" "$work/nothing" --moon --format=text --windows \
  --position 50.4,12.96,300 --dx-position -33.9,18.4 --min-elevation 10 "${from[@]}"
same_as_native "the Moon's path loss in a solve" "$work/nothing" --solve --header --locator JO60LJ \
  --dx FN42 --frequency 1296 "${from[@]}" --step 1h 500 1 30 moon 30 .5 .8 50 -1
same_as_native "files, standard input and failures" "$work/dos.csv" --solve mixed.csv - failing.csv
same_as_native "a file that is missing and a folder" "$work/nothing" --solve missing.csv folder
same_as_native "a station that cannot be solved" "$work/nothing" --solve 0 1 22 252 22 .5 .8 50 -1
same_as_native "a usage error" "$work/nothing" --solve --format=xml "${worked[@]}"
same_as_native "a value to an option that takes none" "$work/nothing" --solve=3
echo "The unpacked Windows program writes what Linux's does in $compared runs"

# Without arguments: one line on standard error, nothing on standard output, status 2.
status=0
wine_program <"$work/nothing" >"$work/screens.out" 2>"$work/screens.err" || status=$?
[ "$status" = 2 ] && [ ! -s "$work/screens.out" ] && [ "$(wc -l <"$work/screens.err")" = 1 ] &&
  grep -q "the screens need a terminal.*--solve.*web page" "$work/screens.err" ||
  fail "without arguments: status $status, '$(cat "$work/screens.err")'"

# A full disk is told as on Linux.
status=0
wine_program --solve mixed.csv >/dev/full 2>"$work/full.err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/full.err")" = "emecalc: cannot write standard output: No space left on device" ] ||
  fail "on a full disk: status $status, '$(cat "$work/full.err")'"

# A reader that goes away ends the program quietly with 141.
for _ in 1 2 3 4 5 6 7 8; do cat "$samples/mixed.csv"; done >"$unpacked/long.csv"
set +o pipefail
wine_program --solve long.csv 2>"$work/pipe.err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
set -o pipefail
[ "$status" = 141 ] && [ ! -s "$work/pipe.err" ] ||
  fail "after the reader went away: status $status, '$(cat "$work/pipe.err")'"

# Ctrl-C (wine turns SIGINT into it) while the batch waits for its next line: the status is
# STATUS_CONTROL_C_EXIT, 0xC000013A, of which a Linux parent sees the low byte, 58.
mkfifo "$work/lines"
"${wine_program[@]}" --solve <"$work/lines" >"$work/interrupted.out" 2>"$work/interrupted.err" &
wine_pid=$!
exec 3>"$work/lines"
printf '500,1,22,252,22,.5,.8,50,-1\n' >&3
for _ in $(seq 100); do
  [ -s "$work/interrupted.out" ] && break
  sleep 0.1
done
[ -s "$work/interrupted.out" ] || fail "the first answer of the batch did not come"
kill -INT "$wine_pid"
status=0
wait "$wine_pid" || status=$?
wine_pid=
exec 3>&-
[ "$status" = 58 ] && [ ! -s "$work/interrupted.err" ] ||
  fail "after Ctrl-C: status $status, '$(cat "$work/interrupted.err")'"
echo "Without arguments, on a full disk, after the reader went away and after Ctrl-C it ends as it should"

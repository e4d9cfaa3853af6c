#!/usr/bin/env bash
# Installs a build with cmake --install into a fresh folder and builds the C interface's tests
# against the installed files alone, as a user would: with pkg-config (the shared library, and
# a wholly static program with pkg-config --static), and with a CMake project that finds the
# library with find_package (emecalc::emecalc and emecalc::emecalc_static). Runs each program;
# any failure fails the test.
# Then the examples of docs/library.md, built and run against the same files as they stand
# there, and the Moon's example against the installed program's --moon.
# Usage: installed_files_test.sh BUILD_FOLDER VERSION [C compiler]
set -euo pipefail
build=$1
version=$2
cc=${3:-cc}
tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

pc=$(find "$prefix" -name emecalc.pc)
[ -n "$pc" ] || { echo "cmake --install put no emecalc.pc under $prefix" >&2; exit 1; }
export PKG_CONFIG_PATH=${pc%/emecalc.pc}
libdir=$(pkg-config --variable=libdir emecalc)
[ "$(pkg-config --modversion emecalc)" = "$version" ] ||
  { echo "pkg-config gives the version $(pkg-config --modversion emecalc)" >&2; exit 1; }
flags=(-std=c99 -Wall -Wextra -Wpedantic -Werror "-DEXPECTED_VERSION=\"$version\"")
status=0
run() {
  local name=$1
  shift
  if ! output=$("$@" 2>&1); then
    echo "$name failed:" >&2
    echo "$output" >&2
    status=1
  else
    echo "$name: $(tail -n 1 <<<"$output")"
  fi
}

# pkg-config, the shared library: found at run time in the installed folder.
for test in interface threads moon; do
  # shellcheck disable=SC2046 # pkg-config's flags are words
  "$cc" "${flags[@]}" -pthread "$tests/${test}_test.c" $(pkg-config --cflags --libs emecalc) \
    -lm -o "$work/${test}_shared"
  run "pkg-config, shared: $test" env LD_LIBRARY_PATH="$libdir" "$work/${test}_shared"
done
if ! ldd "$work/interface_shared" | grep -q 'libemecalc\.so\.1 => not found'; then
  echo "the program built with pkg-config finds libemecalc.so.1 without the installed folder" >&2
  status=1
fi

# pkg-config --static: a program that needs no shared library at all.
for test in interface threads moon; do
  # shellcheck disable=SC2046
  "$cc" "${flags[@]}" -static -pthread "$tests/${test}_test.c" \
    $(pkg-config --static --cflags --libs emecalc) -lm -o "$work/${test}_static"
  run "pkg-config --static: $test" "$work/${test}_static"
done
if readelf -d "$work/interface_static" | grep -q NEEDED; then
  echo "the program built with pkg-config --static needs shared libraries" >&2
  status=1
fi

# find_package(emecalc): a CMake project of its own, configured against the prefix alone.
if ! cmake -S "$tests/find_package" -B "$work/cmake" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_PREFIX_PATH="$prefix" -DEXPECTED_VERSION="$version" -DTEST_SOURCES="$tests" \
  >"$work/cmake.log" 2>&1 || ! cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log" >&2
  exit 1
fi
for target in emecalc emecalc_static; do
  for test in interface threads moon; do
    run "find_package, emecalc::$target: $test" env LD_LIBRARY_PATH="$libdir" \
      "$work/cmake/${test}_test_${target}"
  done
done
if readelf -d "$work/cmake/interface_test_emecalc_static" | grep -q 'libemecalc'; then
  echo "emecalc::emecalc_static links the shared library" >&2
  status=1
fi

# The document's examples, with the installed program first on the path.
if ! PATH="$prefix/bin:$PATH" CMAKE_PREFIX_PATH="$prefix" LD_LIBRARY_PATH="$libdir" CC="$cc" \
  "$tests/documentation_examples.sh" "$tests/../../docs/library.md" "$work/docs"; then
  status=1
else
  # The Moon's example prints the figures of the program's own --moon, as --moon rounds them.
  IFS=, read -r _ azimuth elevation _ distance loss doppler _ _ _ _ dx_loss dx_doppler \
    < <("$prefix/bin/emecalc" --moon --locator JO60LJ --dx FN42 --frequency 1296 \
      --at 2027-01-03T20:00Z)
  expected="azimuth $azimuth, elevation $elevation, distance $distance km
echo $loss dB, $doppler Hz; to FN42 $dx_loss dB, $dx_doppler Hz
$("$prefix/bin/emecalc" --moon --windows --locator JO60LJ --dx FN42 --min-elevation 5 \
    --from 2027-01-03T00:00Z --to 2027-01-06T00:00Z | awk -F, '{ print $1 " to " $2 }')"
  if [ "$(LD_LIBRARY_PATH="$libdir" "$work/docs/moon")" != "$expected" ]; then
    echo "the Moon's example differs from the program's --moon, which writes:" >&2
    echo "$expected" >&2
    status=1
  else
    echo "the Moon's example: as the program's --moon writes it"
  fi
fi
exit "$status"

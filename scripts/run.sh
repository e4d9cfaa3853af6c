#!/usr/bin/env bash
# Builds emecalc (installing what the build needs) and starts it in this terminal. Each long
# step says what it does before it starts, and the build shows its progress; once everything
# is built, it starts the program at once and prints nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
build=build/release
jobs=$(jobs_for_build)

# Configured once; the build configures again by itself when the project's CMake files change.
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/cmake_install.cmake" ]; then
  echo "Configuring the build in $build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DEMECALC_TESTS=OFF >/dev/null
fi

# The build's own lines, shortened to the step and the file, under one line that says what is
# built; nothing at all when there is nothing to build. Compiler messages go to standard error
# as they are.
cmake --build "$build" --target emecalc -j "$jobs" |
  awk -v title="Building emecalc in $build, $jobs jobs at a time:" '
    /Building CXX object|Linking CXX|Generating/ {
      if (!shown) { print title; shown = 1 }
      step = match($0, /^\[[^]]*\]/) ? substr($0, RSTART, RLENGTH) : ""
      if ($0 ~ /Building CXX object/) {
        file = $NF
        sub(/CMakeFiles\/[^\/]*\.dir\//, "", file)
        sub(/\.o$/, "", file)
        print step " compiling " file
      } else if ($0 ~ /Linking/) {
        print step " linking " $NF
      } else {
        print step " making " $NF
      }
      fflush()
    }'
exec "$build/emecalc"

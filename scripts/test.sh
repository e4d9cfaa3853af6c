#!/usr/bin/env bash
# Builds emecalc and runs all of its tests (installing what they need).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(jobs_for_build)

echo "== Unit, dialogue and end-to-end tests"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMECALC_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
# A German locale (decimal comma) in a folder of the build, for the tests that show the number
# forms do not depend on the locale.
mkdir -p build/test/locale
localedef -i de_DE -f UTF-8 build/test/locale/de_DE.UTF-8 2>/dev/null || true
LOCPATH="$PWD/build/test/locale" ctest --test-dir build/test -LE exhaustive --output-on-failure -j "$jobs"

#!/usr/bin/env bash
# Builds emecalc (installing what the build needs) and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DEMECALC_TESTS=OFF >/dev/null
cmake --build build/release --target emecalc -j "$(jobs_for_build)" >/dev/null
exec build/release/emecalc

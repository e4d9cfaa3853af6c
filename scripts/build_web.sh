#!/usr/bin/env bash
# Builds the web page (installing Emscripten): a folder holding index.html, its style and
# script, and the program as emecalc.js and emecalc.wasm, which works from any static file
# server (installable, and offline after the first visit) and opened from the disk; and beside
# it the node entry that the tests compare with the native program, and the JavaScript module as
# an npm package.
# Usage: build_web.sh [build folder, default build/web]; the page is in FOLDER/page, the
# module's package in FOLDER/module.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${WEB_PACKAGES[@]}"
build=${1:-build/web}
# Emscripten's optimiser runs on node with Debian's acorn module, which a node that is not
# Debian's own finds only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten's toolchain searches only its own folders; the header-only conversion libraries
# of the number forms are Debian's, in /usr/include.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DEMECALC_WERROR=ON \
  -DEMECALC_FMT_INCLUDE=/usr/include -DEMECALC_FAST_FLOAT_INCLUDE=/usr/include >/dev/null
cmake --build "$build" -j "$(jobs_for_build)" >/dev/null
echo "The page is in $build/page. To use it here, open $build/page/index.html in a browser, or"
echo "  python3 -m http.server --bind 127.0.0.1 --directory $build/page 8000"
echo "and open http://127.0.0.1:8000/ in a browser."
echo "The JavaScript module's package is in $build/module; npm pack there makes its tarball."

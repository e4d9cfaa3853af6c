#!/usr/bin/env bash
# Builds the Debian packages emecalc, libemecalc1 and libemecalc-dev (<name>_<version>_<arch>.deb)
# in the given folder (default build/package) with Debian's own compiler flags, checks them with
# lintian (any error fails; the warnings are shown), unpacks them with dpkg-deb -x into a
# temporary folder and runs the packaged program there: the worked example on redirected input,
# and --solve and --version; and builds the C interface's test against the unpacked header and
# libraries with pkg-config and runs it. A folder made here holds the program alone; a folder
# that test.sh has already configured with the same flags keeps its tests, so the packages hold
# the very program they tested.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
folder=${1:-build/package}

mapfile -t options < <(debian_build_options)
[ -f "$folder/CMakeCache.txt" ] || options+=(-DEMECALC_TESTS=OFF)
cmake -S . -B "$folder" "${options[@]}" >/dev/null
cmake --build "$folder" -j "$(jobs_for_build)" --target emecalc emecalc_compressed_docs >/dev/null
rm -f "$folder"/*.deb
(cd "$folder" && cpack -G DEB >cpack.log 2>&1) || { cat "$folder/cpack.log" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$folder/CMakeCache.txt")
architecture=$(dpkg --print-architecture)
packages=()
for name in emecalc libemecalc1 libemecalc-dev; do
  package="$folder/${name}_${version}_${architecture}.deb"
  [ -f "$package" ] || { echo "No package $package" >&2; exit 1; }
  echo "Built $package"
  packages+=("$package")
done

# Every tag down to the pedantic and informational ones is shown; an error fails. The tags left
# are informational: binary-has-unneeded-section .comment (the compiler's name, which CPack's
# strip keeps and Debian's own dh_strip removes) of the program and of the shared library.
# lintian warns that it runs as root; that line is not about the packages.
lintian --fail-on error --pedantic --display-info "${packages[@]}" 2>&1 |
  { grep -v 'running with root privileges' || true; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for package in "${packages[@]}"; do dpkg-deb -x "$package" "$unpacked"; done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for file in usr/bin/emecalc usr/share/man/man1/emecalc.1.gz usr/share/doc/emecalc/README.md \
  usr/share/doc/emecalc/copyright usr/share/doc/emecalc/changelog.gz \
  usr/share/bash-completion/completions/emecalc usr/share/zsh/vendor-completions/_emecalc \
  usr/share/fish/vendor_completions.d/emecalc.fish \
  "usr/lib/$multiarch/libemecalc.so.1" usr/share/doc/libemecalc1/copyright \
  usr/share/doc/libemecalc1/changelog.gz usr/include/emecalc.h "usr/lib/$multiarch/libemecalc.a" \
  "usr/lib/$multiarch/libemecalc.so" "usr/lib/$multiarch/pkgconfig/emecalc.pc" \
  "usr/lib/$multiarch/cmake/emecalc/emecalcConfig.cmake" \
  "usr/lib/$multiarch/cmake/emecalc/emecalcConfigVersion.cmake" \
  usr/share/doc/libemecalc-dev/copyright usr/share/doc/libemecalc-dev/changelog.gz; do
  [ -f "$unpacked/$file" ] || { echo "The packages lack $file" >&2; exit 1; }
done
gzip -t "$unpacked/usr/share/man/man1/emecalc.1.gz"
program="$unpacked/usr/bin/emecalc"

# The worked example typed from a file: a key for the introduction, the nine values, a key for
# the results, and n to the closing question.
transcript=$(printf '\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n' | "$program")
expected_row="                   Signal to Noise Ratio (db) 7.527573"
grep -qxF "$expected_row" <<<"$transcript" || {
  echo "The packaged program's results screen lacks: $expected_row" >&2
  exit 1
}
solved=$("$program" --solve 500 1 22 252 22 .5 .8 50 -1)
[ "$solved" = 7.527573 ] || { echo "--solve printed '$solved', not 7.527573" >&2; exit 1; }
shown_version=$("$program" --version)
[ "$(head -n 1 <<<"$shown_version")" = "emecalc $version" ] && grep -qx 'License: MIT' <<<"$shown_version" ||
  { echo "--version printed '$shown_version'" >&2; exit 1; }
grep -qx 'License: MIT' "$unpacked/usr/share/doc/emecalc/copyright" ||
  { echo "The package's copyright file does not name the MIT licence" >&2; exit 1; }
echo "The packaged program solves the worked example on the screens and with --solve"

# The C interface's test built with the packaged header and libraries alone, found through the
# packaged emecalc.pc under the unpacked root.
built=$(PKG_CONFIG_SYSROOT_DIR="$unpacked" PKG_CONFIG_PATH="$unpacked/usr/lib/$multiarch/pkgconfig" \
  pkg-config --cflags --libs emecalc)
# shellcheck disable=SC2086 # pkg-config's flags are words
cc -std=c99 -Wall -Wextra -Werror "-DEXPECTED_VERSION=\"$version\"" tests/library/interface_test.c \
  $built -o "$unpacked/interface_test"
LD_LIBRARY_PATH="$unpacked/usr/lib/$multiarch" "$unpacked/interface_test" ||
  { echo "The C interface's test failed against the packaged library" >&2; exit 1; }

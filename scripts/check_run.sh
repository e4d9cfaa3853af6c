#!/usr/bin/env bash
# Checks the README's first command and its install from a clean clone of the committed
# project: scripts/run.sh run twice on the worked example's answers (the first run configures
# and builds with a line before each step and the build's progress, the second starts at once
# and prints only the program's transcript), then `cmake --install` to a temporary prefix, and
# three installs that must fail having copied nothing: a file not built, a folder in the way,
# a prefix that cannot be written. The clone is made in a temporary folder and removed.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "check_run: $*" >&2
  exit 1
}

git clone -q --no-hardlinks . "$work/emecalc"
clone=$work/emecalc
printf '\n500\n1\n22\n252\n22\n.5\n.8\n50\n-1\n\nn\n' >"$work/answers"

# The first run: the two lines of the steps, the build's progress, then the transcript.
started=$(date +%s%N)
"$clone/scripts/run.sh" <"$work/answers" >"$work/first" 2>"$work/first-errors" ||
  fail "the first run failed: $(cat "$work/first-errors")"
first_took=$((($(date +%s%N) - started) / 1000000))
[ ! -s "$work/first-errors" ] || fail "the first run wrote to standard error: $(cat "$work/first-errors")"
sed -n '/^This program calculates/,$p' "$work/first" >"$work/first-transcript"
steps=$(sed -n '/^This program calculates/q;p' "$work/first")
[ "$(sed -n 1p <<<"$steps")" = "Configuring the build in build/release" ] ||
  fail "the first line is not the configuring step: $(sed -n 1p <<<"$steps")"
[[ "$(sed -n 2p <<<"$steps")" =~ ^Building\ emecalc\ in\ build/release,\ [0-9]+\ jobs\ at\ a\ time:$ ]] ||
  fail "the second line is not the building step: $(sed -n 2p <<<"$steps")"
progress=$(sed -n '3,$p' <<<"$steps")
bad=$(grep -Ev '^\[ *[0-9]+%\] (compiling src/[A-Za-z0-9_/]+\.(cpp|cxx)|linking [a-z_.]+|making [a-z0-9_.]+)$' <<<"$progress" || true)
[ -z "$bad" ] || fail "lines of the build that are not its progress: $bad"
grep -qx '\[ *[0-9]*%\] compiling src/main.cpp' <<<"$progress" || fail "no line for src/main.cpp"
[ "$(tail -n 1 <<<"$progress")" = "[100%] linking emecalc" ] ||
  fail "the progress does not end with the program: $(tail -n 1 <<<"$progress")"
grep -q '^ *Signal to Noise Ratio (db) 7.527573$' "$work/first-transcript" ||
  fail "the first run's transcript lacks the solved value"

# The second run: nothing but the program's transcript, the same as the first.
started=$(date +%s%N)
"$clone/scripts/run.sh" <"$work/answers" >"$work/second" 2>&1 || fail "the second run failed"
second_took=$((($(date +%s%N) - started) / 1000000))
cmp -s "$work/second" "$work/first-transcript" ||
  fail "the second run printed more than the transcript: $(diff "$work/first-transcript" "$work/second" | head -5)"
echo "run.sh from a clean clone: $(wc -l <<<"$steps") lines before the program, ${first_took} ms;" \
  "the second run ${second_took} ms"

# The install the README gives, to a prefix of its own.
prefix=$work/prefix
cmake --install "$clone/build/release" --prefix "$prefix" >/dev/null
installed=(bin/emecalc share/man/man1/emecalc.1.gz share/doc/emecalc/README.md
  share/doc/emecalc/copyright share/doc/emecalc/changelog.gz
  share/bash-completion/completions/emecalc share/zsh/vendor-completions/_emecalc
  share/fish/vendor_completions.d/emecalc.fish include/emecalc.h lib/libemecalc.so.1.0
  lib/libemecalc.a lib/pkgconfig/emecalc.pc lib/cmake/emecalc/emecalcConfig.cmake
  lib/cmake/emecalc/emecalcConfigVersion.cmake lib/cmake/emecalc/emecalcTargets.cmake
  lib/cmake/emecalc/emecalcTargets-release.cmake)
for file in "${installed[@]}"; do
  [ -f "$prefix/$file" ] || fail "the install lacks $file"
done
[ "$(find "$prefix" -type f | wc -l)" -eq ${#installed[@]} ] || fail "the install copied more files"
[ "$(readlink "$prefix/lib/libemecalc.so")" = libemecalc.so.1 ] &&
  [ "$(readlink "$prefix/lib/libemecalc.so.1")" = libemecalc.so.1.0 ] ||
  fail "the install lacks the links of libemecalc.so.1.0"
gzip -t "$prefix/share/man/man1/emecalc.1.gz"
"$prefix/bin/emecalc" --version | grep -qx 'emecalc [0-9.]*' || fail "the installed program's --version"

# Installs that fail: each stops before it copies anything, with a message that says why.
failing_install() {
  local name=$1 prefix=$2 expected=$3
  shift 3
  if "$@" cmake --install "$clone/build/release" --prefix "$prefix" >"$work/out" 2>&1; then
    fail "$name: the install succeeded"
  fi
  # CMake breaks its messages into lines of its own.
  tr -s ' \n' '  ' <"$work/out" | grep -qF "$expected" ||
    fail "$name: no message \"$expected\": $(cat "$work/out")"
  local copied
  copied=$(find "$prefix" -mindepth 1 ! -path "$prefix/share" 2>/dev/null || true)
  [ -z "$copied" ] || fail "$name: the install made $copied"
}
mv "$clone/build/release/emecalc.1.gz" "$work/"
failing_install "a file not built" "$work/not-built" "emecalc.1.gz has not been built, so nothing was installed"
mv "$work/emecalc.1.gz" "$clone/build/release/"
mkdir "$work/in-the-way"
touch "$work/in-the-way/share" # a file where the folders of the man page and documents go
failing_install "a folder in the way" "$work/in-the-way" "share is not a folder. Nothing was installed."
mkdir "$work/read-only"
if [ "$(id -u)" -eq 0 ]; then
  # root may write anywhere: the install runs as the user nobody, who may read the build but
  # not write into the folder.
  chmod 755 "$work"
  failing_install "a prefix that cannot be written" "$work/read-only" \
    "Cannot write into $work/read-only, so nothing was installed." runuser -u nobody --
else
  chmod 555 "$work/read-only"
  failing_install "a prefix that cannot be written" "$work/read-only" \
    "Cannot write into $work/read-only, so nothing was installed." env
fi
echo "cmake --install: the ${#installed[@]} files to a temporary prefix; three failing installs copied nothing"

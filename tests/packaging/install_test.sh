#!/usr/bin/env bash
# Installs a build with cmake --install into a fresh folder and checks that the completions
# stand where bash-completion, zsh and fish look for them, each the file of the source tree.
# Usage: install_test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
check() {
  if ! cmp -s "$source/packaging/completions/$1" "$prefix/$2"; then
    echo "cmake --install did not put $1 at $2" >&2
    status=1
  fi
}
check emecalc.bash share/bash-completion/completions/emecalc
check _emecalc share/zsh/vendor-completions/_emecalc
check emecalc.fish share/fish/vendor_completions.d/emecalc.fish
exit $status

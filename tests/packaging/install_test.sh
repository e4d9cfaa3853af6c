#!/usr/bin/env bash
# Installs a build with cmake --install into a fresh folder and checks that the completions
# stand where bash-completion, zsh and fish look for them, each the file of the source tree.
# ZSH_FOLDER is the build's folder of the zsh completion, under the prefix or absolute.
# Usage: install_test.sh BUILD_FOLDER SOURCE_FOLDER ZSH_FOLDER
set -euo pipefail
build=$1
source=$2
zsh_folder=$3
# Everything goes under a fresh root: the prefix's folders and any absolute one alike.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/usr/local
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
check() {
  local place=$2
  [[ $place == /* ]] || place=$prefix/$place
  if ! cmp -s "$source/packaging/completions/$1" "$root$place"; then
    echo "cmake --install did not put $1 at $place" >&2
    status=1
  fi
}
check emecalc.bash share/bash-completion/completions/emecalc
check _emecalc "$zsh_folder/_emecalc"
check emecalc.fish share/fish/vendor_completions.d/emecalc.fish
exit $status

#!/usr/bin/env bash
# Loads emecalc's bash completion on top of bash-completion, as an interactive bash does, and
# checks the candidates it offers for command lines, split into words as bash splits them (at
# blanks and at '=').
# Usage: bash_completion_test.sh FILE_OF_THE_COMPLETION
set -u
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$1"
[ "$(complete -p emecalc)" = "complete -F _emecalc emecalc" ] || { echo "not registered" >&2; exit 1; }
compopt() { :; }  # only a real completion may set its options
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
touch "$files/stations.csv"
failures=0

# expect LINE EXPECTED WORD... : the line as typed, the candidates expected, then its words.
expect() {
  local line=$1 expected=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _emecalc
  local got="${COMPREPLY[*]}"
  if [ "$got" != "$expected" ]; then
    echo "bash: '$line' offers '$got', not '$expected'" >&2
    failures=$((failures + 1))
  fi
}

expect 'emecalc --f' '--format= --from= --frequency=' emecalc --f
expect 'emecalc --dx' '--dx= --dx-position=' emecalc --dx
expect 'emecalc --mo' '--moon' emecalc --mo
expect 'emecalc --solve 500 1 30 mo' 'moon' emecalc --solve 500 1 30 mo
expect 'emecalc --moon --locator ' '' emecalc --moon --locator ''
expect 'emecalc --format=' 'csv json text' emecalc --format = ''
expect 'emecalc --format=j' 'json' emecalc --format = j
expect 'emecalc --format ' 'csv json text' emecalc --format ''
expect 'emecalc --sweep=' 'tx_power_w= tx_feedline_loss_db= tx_antenna_gain_dbi= path_loss_db= rx_antenna_gain_dbi= rx_feedline_loss_db= rx_noise_figure_db= rx_bandwidth_hz= snr_db=' emecalc --sweep = ''
expect 'emecalc --sweep=rx_f' 'rx_feedline_loss_db=' emecalc --sweep = rx_f
expect 'emecalc --sweep rx_b' 'rx_bandwidth_hz=' emecalc --sweep rx_b
expect 'emecalc --he' '--header --help' emecalc --he
expect 'emecalc --solve --v' '--version' emecalc --solve --v
expect "emecalc --solve $files/sta" "$files/stations.csv" emecalc --solve "$files/sta"
exit $((failures > 0))

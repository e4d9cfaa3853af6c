#!/usr/bin/env zsh
# Loads emecalc's zsh completion in an interactive zsh (on a pseudo-terminal, through zpty),
# types a command line and a Tab, and looks for the candidates in what the shell shows.
# Usage: zsh_completion_test.zsh FOLDER_OF__emecalc
emulate -L zsh
zmodload zsh/zpty
folder=$1
files=$(mktemp -d)
trap 'rm -rf $files; zpty -d shell 2>/dev/null' EXIT
touch $files/stations.csv
failures=0

zpty -b shell zsh -f -i
# Reads what the shell shows until every word is in it, for at most five seconds.
shown=''
read_until() {
  shown=''
  local piece word missing
  for i in {1..50}; do
    while zpty -r -t shell piece 2>/dev/null; do shown+=$piece; done
    missing=0
    for word in "$@"; do [[ $shown == *$word* ]] || missing=1; done
    (( missing )) || return 0
    sleep 0.1
  done
  return 1
}
# Each prompt is numbered (precmd runs before every prompt, also after a Ctrl-C), so that a wait
# for the next prompt cannot be met by an earlier one still being redrawn.
zpty -w shell "n=0; precmd() { PS1=\"P\$((++n))> \" }; fpath=($folder \$fpath); autoload -Uz compinit; compinit -u -D; print READY\$((6*7))"
prompt=1
read_until READY42 "P$prompt> " || { print -u2 "zsh did not start"; exit 1; }

expect() {
  local line=$1
  shift
  zpty -w -n shell "$line"$'\t'
  if ! read_until "$@"; then
    print -u2 "zsh: '$line' + Tab does not offer: $*"
    print -u2 -r -- "shown: ${shown//$'\e'/^[}"
    failures=$((failures + 1))
  fi
  # A fresh line for the next one, typed only once its prompt is there: keys typed while the
  # shell is still taking the Ctrl-C would reach the old line.
  zpty -w -n shell $'\C-c'
  prompt=$((prompt + 1))
  read_until "P$prompt> " >/dev/null
}

expect 'emecalc --format=' csv json text
expect 'emecalc --sweep=' tx_power_w tx_feedline_loss_db tx_antenna_gain_dbi path_loss_db \
  rx_antenna_gain_dbi rx_feedline_loss_db rx_noise_figure_db rx_bandwidth_hz snr_db
expect 'emecalc --sweep=rx_f' 'rx_feedline_loss_db='
expect 'emecalc --sweep rx_b' 'rx_bandwidth_hz='
expect 'emecalc --he' --header --help
expect 'emecalc --dx' --dx --dx-position
expect 'emecalc --wi' --windows
expect 'emecalc --solve --ver' --version
expect "emecalc --solve $files/sta" "$files/stations.csv"
exit $(( failures > 0 ))

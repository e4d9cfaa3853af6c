#!/usr/bin/env bash
# Runs emecalc in a tmux pane of 80 by 23, the pane of a default 80 by 24 window under tmux's
# status line, attached from an xterm on a virtual X display, and keeps each screen in the
# artefacts folder (default build/test/artefacts): tmux's capture of the pane with its colour
# sequences (tmux_80x23_<step>.txt, `cat` shows it) and a screenshot of the xterm (.png).
# Uses the program of build/test (or EMECALC_PROGRAM); for looking at by eye, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${TRY_PACKAGES[@]}"
program=$(realpath "${EMECALC_PROGRAM:-build/test/emecalc}")
artefacts=${1:-build/test/artefacts}
mkdir -p "$artefacts"
socket=emecalc-try-$$
display=:$((100 + $$ % 100))
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'tmux_ kill-server 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1
tmux_ new-session -d -x 80 -y 24 -s try "$program; sleep 600"
DISPLAY=$display xterm -geometry 80x24+0+0 -fa 'DejaVu Sans Mono' -fs 11 \
  -e tmux -L "$socket" attach -t try >/dev/null 2>&1 &
sleep 2
window=$(DISPLAY=$display xdotool search --class xterm | head -n 1)
[ "$(tmux_ display -p '#{pane_width}x#{pane_height}')" = 80x23 ] ||
  { echo "The pane is not 80 by 23" >&2; exit 1; }

# Types the keys (tmux send-keys' arguments), lets the program draw, and keeps the pane as it
# stands.
step() {
  local name=$1
  shift
  [ $# -eq 0 ] || tmux_ send-keys -t try "$@"
  sleep 1
  tmux_ capture-pane -e -p -t try >"$artefacts/tmux_80x23_$name.txt"
  DISPLAY=$display import -window "$window" "$artefacts/tmux_80x23_$name.png"
}
step introduction
step first_entry_with_key_labels ' ' C-t
step first_entry C-t
step results -l -- $'500\r1\r22\r252\r22\r.5\r.8\r50\r-1\r'
step closing_question ' '
step closing_question_with_key_labels C-t
step fatal_report -l -- $'y\r0\r1\r22\r252\r22\r.5\r.8\r50\r-1\r'
step after_the_end Enter
echo "The pane's screens: $artefacts/tmux_80x23_*.txt and .png"

#!/usr/bin/env bash
# Builds and runs the examples of a Markdown document as they stand there: each fenced block
# after a line <!-- file: NAME --> is written to NAME, and each line "$ COMMAND" of a console
# block is run in that folder, in order. A command followed by lines of output must print
# exactly them (standard output and error together); one without must succeed. The caller sets
# up what the commands need (PKG_CONFIG_PATH, CMAKE_PREFIX_PATH, LD_LIBRARY_PATH, PATH).
# Usage: documentation_examples.sh DOCUMENT FOLDER
set -euo pipefail
document=$1
folder=$2
mkdir -p "$folder"
status=0
commands=0

# One record a command: the command, a tab, then its expected output with \n between lines.
plan=$(awk '
  function flush() {
    if (command != "") { printf "%s\t%s\n", command, output; command = ""; output = "" }
  }
  /^<!-- file: .* -->$/ { name = $3; next }
  /^```/ {
    if (!inside) {
      inside = 1; console = ($0 == "```console")
      if (name != "") { file = name; name = ""; printf "" > (folder "/" file) }
      next
    }
    inside = 0; flush(); file = ""; console = 0; next
  }
  inside && file != "" { print >> (folder "/" file); next }
  inside && console && /^\$ / { flush(); command = substr($0, 3); next }
  inside && console { output = (output == "" ? $0 : output "\\n" $0); next }
' folder="$folder" "$document")

while IFS=$'\t' read -r command expected; do
  commands=$((commands + 1))
  if got=$(cd "$folder" && bash -c "$command" 2>&1); then ran=0; else ran=$?; fi
  if [ -n "$expected" ]; then
    if [ "$got" != "$(printf '%b' "$expected")" ]; then
      echo "$document: \$ $command printed:" >&2
      echo "$got" >&2
      echo "instead of:" >&2
      printf '%b\n' "$expected" >&2
      status=1
    fi
  elif [ "$ran" -ne 0 ]; then
    echo "$document: \$ $command failed with status $ran:" >&2
    echo "$got" >&2
    status=1
  fi
done <<<"$plan"
[ "$commands" -gt 0 ] || { echo "$document: no command to run" >&2; exit 1; }
[ "$status" -eq 0 ] && echo "$document: $commands commands of its examples as shown"
exit "$status"

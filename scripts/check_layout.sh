#!/usr/bin/env bash
# Checks that every #include "folder/..." in src/ points at a folder its own folder may use,
# and that ncurses and terminfo are included only in src/terminal/. Prints each offending line
# and fails when there is one. Usage: check_layout.sh [source folder, default src]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# What each folder may include besides itself.
declare -A may_use=(
  [numbers]=""
  [runtime]=""
  [system]="runtime"
  [console]="numbers runtime"
  [redirected]="console runtime system"
  [terminal]="console redirected runtime system"
  [web]="astronomy console numbers redirected runtime system"
  [linkbudget]="numbers runtime"
  [astronomy]="numbers"
  [dialogue]="console linkbudget runtime"
  [commandline]="astronomy linkbudget numbers runtime system"
  [library]="astronomy linkbudget numbers runtime"
  [python]="library"
  [javascript]="library"
)
# main.cpp sits on top: it may use every folder.
top_level="numbers runtime system console redirected terminal web linkbudget astronomy dialogue commandline library"

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  folder=${relative%%/*}
  if [ "$folder" = "$relative" ]; then
    allowed="$top_level"
  elif [ -n "${may_use[$folder]+set}" ]; then
    allowed="$folder ${may_use[$folder]}"
  else
    fault "$relative: src/$folder/ is not a known library folder"
    continue
  fi
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]]; then
      used=${BASH_REMATCH[1]}
      if [[ " $allowed " != *" $used "* ]]; then
        fault "$relative:$line_number: src/$folder/ may not include $used/: $line"
      fi
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"[^/\"]+\" ]]; then
      fault "$relative:$line_number: an include names its folder (\"folder/file.h\"): $line"
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(n?curses[a-z]*\.h|term\.h|terminfo\.h|ncursesw?/[^>]*)\> ]] &&
      [ "$folder" != terminal ]; then
      fault "$relative:$line_number: ncurses belongs in src/terminal/ only: $line"
    fi
  done <"$file"
done < <(find "$src" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
  echo "Layout check: $faults include(s) break the layout of src/" >&2
  exit 1
fi
echo "Layout check: every include of src/ points down"

#!/usr/bin/env bash
# Checks that no external symbol is defined twice among the objects of the given static
# libraries: a function or variable of the program has one definition. Weak definitions (inline
# functions, template instances) may repeat. Prints each symbol defined more than once with
# the objects that define it and fails when there is one.
# Usage: check_symbols.sh LIBRARY.a...
set -euo pipefail
if [ "$#" -eq 0 ]; then
  echo "usage: check_symbols.sh LIBRARY.a..." >&2
  exit 2
fi
nm=${NM:-nm}

# One line per strong definition: the mangled symbol, a tab, then library(object).
definitions() {
  for library in "$@"; do
    "$nm" --defined-only --extern-only "$library" | awk -v library="$(basename "$library")" '
      /:$/ { object = substr($0, 1, length($0) - 1); next }
      NF >= 3 && $2 ~ /^[TDBRGS]$/ {
        print $3 "\t" library "(" object ")"
      }'
  done
}

twins=$(definitions "$@" | sort | awk -F '\t' '
  $1 == previous { where = where ", " $2; ++count; next }
  { if (count > 1) print previous ": " where; previous = $1; where = $2; count = 1 }
  END { if (count > 1) print previous ": " where }')
if [ -n "$twins" ]; then
  # Compared by their mangled names (a constructor's two entry points are two symbols),
  # printed as C++ names.
  echo "$twins" | c++filt >&2
  echo "Symbol check: $(echo "$twins" | wc -l) symbol(s) defined more than once" >&2
  exit 1
fi
echo "Symbol check: every external symbol of $# libraries is defined once"

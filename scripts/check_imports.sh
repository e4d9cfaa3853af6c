#!/usr/bin/env bash
# Checks that a built program (or library) takes none of the C library's long double or float
# transcendental functions (expl, logf, powl, sinl and the like): their results differ from one
# C library to the next, and the solver's must not. The program computes ln, e^x and 10^x
# itself (src/runtime); the double-precision functions of the C library may stay. Prints each
# such function a file imports and fails when there is one.
# Usage: check_imports.sh FILE...
set -euo pipefail
if [ "$#" -eq 0 ]; then
  echo "usage: check_imports.sh FILE..." >&2
  exit 2
fi
nm=${NM:-nm}

# The transcendental functions of <cmath>; each one's long double (l) and float (f) form is
# refused, also as the _finite entry points of older GNU C libraries.
transcendental='exp|exp2|exp10|expm1|log|log10|log2|log1p|pow|sin|cos|tan|sincos|asin|acos|atan'
transcendental+='|atan2|sinh|cosh|tanh|asinh|acosh|atanh|cbrt|hypot|erf|erfc|lgamma|tgamma'

# A Windows program (MinGW-w64) links its C library's maths statically, and with a function
# it uses comes any other of the same object (sincosl with sincos): there the functions its
# code refers to are read from the cross-reference table of its link map (PROGRAM.map, made
# with -Wl,--cref), each symbol with a line for every file that refers to it after the line of
# the file that defines it.
symbols_taken() {
  if [ "$(head -c 2 "$1")" != MZ ]; then
    "$nm" -D --undefined-only "$1" | awk '{ print $NF }' | sed 's/@.*//'
    return
  fi
  awk '/^Cross Reference Table/ { table = 1; next }
    table && /^[^ ]/ { symbol = $1; next }
    table && /^ +[^ ]/ && symbol != "" { print symbol }' "${1%.exe}.map" | sed 's/^__imp_//' |
    sort -u
}

status=0
for file in "$@"; do
  if [ "$(head -c 2 "$file")" = MZ ] && [ ! -f "${file%.exe}.map" ]; then
    echo "Import check: no link map ${file%.exe}.map" >&2
    exit 2
  fi
  imports=$(symbols_taken "$file")
  refused=$(echo "$imports" | grep -E -x "(__)?($transcendental)[lf](_finite)?" || true)
  if [ -n "$refused" ]; then
    echo "$refused" | sed 's/^/imports /' >&2
    echo "Import check: $(basename "$file") takes $(echo "$refused" | wc -l) long double or" \
      "float function(s) from the C library" >&2
    status=1
  else
    echo "Import check: $(basename "$file") imports $(echo "$imports" | grep -c .) symbols, no" \
      "long double or float transcendental function"
  fi
done
exit $status

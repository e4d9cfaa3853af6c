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

status=0
for file in "$@"; do
  imports=$("$nm" -D --undefined-only "$file" | awk '{ print $NF }' | sed 's/@.*//')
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

#!/usr/bin/env bash
# Checks that a built program takes none of the C library's long double or float
# transcendental functions (expl, logf, powl, sinl and the like): their results differ from one
# C library to the next, and the solver's must not. The program computes ln, e^x and 10^x
# itself (src/runtime); the double-precision functions of the C library may stay. Prints each
# such function the program imports and fails when there is one.
# Usage: check_imports.sh PROGRAM
set -euo pipefail
if [ "$#" -ne 1 ]; then
  echo "usage: check_imports.sh PROGRAM" >&2
  exit 2
fi
nm=${NM:-nm}

# The transcendental functions of <cmath>; each one's long double (l) and float (f) form is
# refused, also as the _finite entry points of older GNU C libraries.
transcendental='exp|exp2|exp10|expm1|log|log10|log2|log1p|pow|sin|cos|tan|sincos|asin|acos|atan'
transcendental+='|atan2|sinh|cosh|tanh|asinh|acosh|atanh|cbrt|hypot|erf|erfc|lgamma|tgamma'

imports=$("$nm" -D --undefined-only "$1" | awk '{ print $NF }' | sed 's/@.*//')
refused=$(echo "$imports" | grep -E -x "(__)?($transcendental)[lf](_finite)?" || true)
if [ -n "$refused" ]; then
  echo "$refused" | sed 's/^/imports /' >&2
  echo "Import check: $(basename "$1") takes $(echo "$refused" | wc -l) long double or float" \
    "function(s) from the C library" >&2
  exit 1
fi
echo "Import check: $(basename "$1") imports $(echo "$imports" | grep -c .) symbols, no long" \
  "double or float transcendental function"

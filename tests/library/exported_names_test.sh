#!/usr/bin/env bash
# Checks the names the two libraries make visible: the shared library exports exactly the
# functions of emecalc.h, and the static library defines no strong global name but theirs (its
# weak names are the inline functions and template instances of which a link keeps one copy).
# Usage: exported_names_test.sh emecalc.h libemecalc.so libemecalc.a
set -euo pipefail
nm=${NM:-nm}
# The functions the header declares, each declaration beginning with EMECALC_API.
interface=$(sed -n 's/^EMECALC_API .*\b\(emecalc_[a-z_]*\)(.*/\1/p' "$1" | sort | xargs)
[ -n "$interface" ] || { echo "$1 declares no function" >&2; exit 1; }
shift
status=0

exported=$("$nm" -D --defined-only "$1" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort | xargs)
if [ "$exported" != "$interface" ]; then
  echo "$1 exports: $exported" >&2
  echo "instead of: $interface" >&2
  status=1
fi

strong=$("$nm" --defined-only --extern-only "$2" | awk 'NF >= 3 && $2 ~ /^[TDBRGS]$/ { print $3 }' | sort | xargs)
if [ "$strong" != "$interface" ]; then
  echo "$2 defines the strong global names: $strong" >&2
  echo "instead of: $interface" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "Both libraries make the functions of emecalc.h visible, nothing else: $interface"
exit "$status"

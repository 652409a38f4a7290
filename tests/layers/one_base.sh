#!/usr/bin/env bash
# one_base.sh NM PROGRAM MODULE: fails when the window module defines code that the program
# exports (a second copy of the widget-free layers), or calls none of it.
set -euo pipefail
nm=$1 program=$2 module=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$nm" -D --defined-only "$program" | awk '$2 == "T" && $3 !~ /^_(init|fini|start)$/ { print $3 }' | sort -u >"$tmp/exported"
"$nm" "$module" | awk '$1 ~ /^[Tt]$/ { print $2 } NF == 3 && $2 ~ /^[Tt]$/ { print $3 }' | sort -u >"$tmp/defined"
"$nm" -u "$module" | awk '{ print $NF }' | sort -u >"$tmp/used"
copies=$(comm -12 "$tmp/exported" "$tmp/defined")
used=$(comm -12 "$tmp/exported" "$tmp/used" | wc -l)
if [ -n "$copies" ]; then
    echo "$module holds its own copy of code the program exports:" >&2
    echo "$copies" | head -20 | c++filt >&2
    exit 1
fi
if [ "$used" -eq 0 ]; then
    echo "$module calls nothing of the program's widget-free layers" >&2
    exit 1
fi
for name in _Z14SetProgramInfo12CProgramInfo _Z14GetProgramInfov; do
    grep -qx "$name" "$tmp/exported" || { echo "the program does not export $name" >&2; exit 1; }
done
echo "module: $used symbols from the program, no copy of its own"

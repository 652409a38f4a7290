#!/usr/bin/env bash
# Scanner throughput on generated 64 MiB files, next to `grep -F -i -c MARKER` on the same files in the
# same run: ./bench/scanner/run.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build/bench-release}
[ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target bench_scanner >/dev/null
bin=$(find "$build" -name bench_scanner -type f -perm -u+x | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
marker='<td bgcolor="#ebebe6" style="border-left:1px solid #ffffff;"'
for kind in table starts cells stops nearmiss; do
    "$bin" gen "$kind" "$work/$kind.htm" 64
done
cat "$work"/*.htm >/dev/null # into the page cache before anything is timed
grep -F -i -c "$marker" "$work/table.htm" >"$work/table.count"
[ "$(cat "$work/table.count")" = "$("$bin" scan "$work/table.htm" | head -1)" ] || echo "note: grep's line count and the letter count differ" >&2
export MARKER="$marker"
for kind in table starts cells stops nearmiss; do
    f="$work/$kind.htm"
    # grep exits 1 when nothing matches, which is a result here, not a failure.
    # grep stops at the first match when its output is /dev/null, so the output goes through a pipe.
    hyperfine -w 2 -r 10 --output=pipe --export-json "$work/$kind.json" \
        -n scanner "$bin scan $f" -n grep "grep -F -i -c \"\$MARKER\" $f || true" >/dev/null
done
python3 - "$work" <<'PY'
import json, sys, os
work = sys.argv[1]
size = os.path.getsize(os.path.join(work, "table.htm"))
rows = {}
for kind in ["table", "starts", "cells", "stops", "nearmiss"]:
    res = {r["command"]: r for r in json.load(open(os.path.join(work, kind + ".json")))["results"]}
    rows[kind] = (res["scanner"]["mean"], res["grep"]["mean"], os.path.getsize(os.path.join(work, kind + ".htm")))
t_table = rows["table"][0] / rows["table"][2]
print(f"grep matches counted on table.htm: {open(os.path.join(work, 'table.count')).read().strip()}")
print(f"{'file (64 MiB)':<12} {'scanner ms':>10} {'grep ms':>8} {'scanner/grep':>13} {'MiB/s':>7} {'per byte vs table':>18}")
for kind, (s, g, n) in rows.items():
    print(f"{kind:<12} {s*1000:10.1f} {g*1000:8.1f} {s/g:13.2f} {n/s/2**20:7.0f} {(s/n)/t_table:18.2f}")
PY

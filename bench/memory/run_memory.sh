#!/usr/bin/env bash
# Peak memory of opening a huge sheet in the window and of writing its evaluation as a PDF, as a
# ratio to the sheet's file size. A tiny sheet's run gives the start-up memory beside it, so the
# figure to read is (peak - start-up) / file size.
#
#   bench/memory/run_memory.sh [BUILD_DIR] [SIZE_MIB ...]
#
# BUILD_DIR (default build/release) is configured as a release build when it does not exist yet;
# the default sizes are 64 and 256. Each sheet holds answers and solutions of half its size each,
# a mix of right, wrong and unscored questions.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
case "${1:-}" in "" | *[!0-9]*) [ $# -gt 0 ] && { build=$1; shift; } ;; esac
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(64 256)
[ -x /usr/bin/time ] || { echo "/usr/bin/time fehlt (apt-get install time)" >&2; exit 1; }

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target markreckon markreckon_started_probe >/dev/null
program=$build/bin/markreckon

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

# sheet FILE BYTES_PER_STRING
sheet() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
def prefix(k):
    if k < 0xFF: return bytes([k])
    if k < 0xFFFE: return b"\xff" + struct.pack("<H", k)
    return b"\xff\xff\xff" + struct.pack("<I", k)
unit_s, unit_a = b"ABCDE*ABCD", b"ABCDDAAB*C"
with open(path, "wb") as f:
    for unit in (unit_a, unit_s):
        f.write(prefix(n))
        whole, rest = divmod(n, len(unit))
        block = unit * 65536
        for _ in range(whole // 65536):
            f.write(block)
        f.write(unit * (whole % 65536) + unit[:rest])
    f.write(b"\x00")
PY
}

# peak RSS in KiB and exit status of one run
measure() {
    local log=$work/time.log status=0
    /usr/bin/time -v -o "$log" "$@" >"$work/out.log" 2>"$work/err.log" || status=$?
    printf '%s %s\n' "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")" "$status"
}

row() { # name file-bytes kib status
    awk -v name="$1" -v bytes="$2" -v kib="$3" -v st="$4" -v base="$base" 'BEGIN {
        mib = bytes / 1048576; peak = kib / 1024; extra = (kib - base) / 1024
        printf "%-22s %9.1f MiB  peak %8.1f MiB  (peak - start-up) / file %5.2f  exit %s\n",
            name, mib, peak, (mib > 0 ? extra / mib : 0), st }'
}

sheet "$work/tiny.mrk" 10
read -r base _ < <(QT_PLUGIN_PATH="$build/testplugins" QT_QPA_GENERIC_PLUGINS=markreckonstarted measure "$program" "$work/tiny.mrk")
printf 'start-up (tiny sheet, window): %.1f MiB\n' "$(awk -v k="$base" 'BEGIN{print k/1024}')"
for mib in "${sizes[@]}"; do
    file=$work/sheet$mib.mrk
    sheet "$file" $((mib * 1048576 / 2))
    bytes=$(stat -c %s "$file")
    read -r kib st < <(QT_PLUGIN_PATH="$build/testplugins" QT_QPA_GENERIC_PLUGINS=markreckonstarted measure "$program" "$file")
    row "open ${mib} MiB" "$bytes" "$kib" "$st"
    read -r kib st < <(measure "$program" --pdf "$work/out.pdf" "$file")
    row "--pdf ${mib} MiB" "$bytes" "$kib" "$st"
    [ "$st" = 0 ] || sed -n '1,2p' "$work/err.log" | sed 's/^/    /'
    rm -f "$file" "$work/out.pdf"
done

#!/usr/bin/env bash
# Every whole-process figure of the program next to its reference, measured in the same run with
# interleaved rounds (each command once per round, in shuffled order), since the shared machine drifts.
#
#   bench/run.sh [--quick] [--rounds-scale F] [--only GROUP,...] [--build DIR] [--before PROGRAM]
#
# Builds Release into build/bench (or DIR), makes every input in a temporary folder, runs the groups
# below one after the other and ends with a table of all ratios. --quick takes a third of the rounds.
# --before names the markreckon program of another build (an earlier commit's, say): the PDF and
# start-up groups then run it in the same rounds and add its figures and the ratios to it.
#
# To add a figure: write a function group_NAME that calls `group`, then `cmd` for each command and
# `ratio` / `delta` / `memory` for each figure (see bench/runner/Runner.cpp), then `run_group`; and add
# NAME to `groups`. Commands run from an argument list, not a shell; their output goes through a pipe.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/bench
scale=1
only=""
before=""
while [ $# -gt 0 ]; do
    case $1 in
    --quick) scale=0.34 ;;
    --rounds-scale) scale=$2; shift ;;
    --only) only=$2; shift ;;
    --build) build=$(realpath -m "$2"); shift ;;
    --before) before=$(realpath "$2"); shift ;;
    *) echo "usage: bench/run.sh [--quick] [--rounds-scale F] [--only GROUP,...] [--build DIR] [--before PROGRAM]" >&2
        exit 2 ;;
    esac
    shift
done
groups=(pdf startup scanner memory score)

. "$src/scripts/deps.sh"
deps_install "${DEPS_BUILD[@]}" libbenchmark-dev libcairo2-dev xvfb grep coreutils fonts-cantarell fonts-wqy-microhei

[ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
if ! cmake --build "$build" -j 6 --target markreckon markreckon_started_probe bench_runner bench_ref_window bench_expose_exit \
    bench_report_pdf_floor bench_report_core_floor bench_report_cairo_page bench_report_sheet_pdf bench_scanner bench_scan \
    >"$build/bench-build.log" 2>&1; then
    tail -n 40 "$build/bench-build.log" >&2
    exit 1
fi
app=$build/bin/markreckon
# The tests' start probe: a started window prints its title and the program ends (no part of it).
started=(QT_PLUGIN_PATH="$build/testplugins" QT_QPA_GENERIC_PLUGINS=markreckonstarted)
runner=$build/bench/runner/bench_runner

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
summary=$work/summary.tsv
: >"$summary"

# Qt programs get a home and a runtime folder of their own, never the user's.
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime

# --- the plan of one group: its commands and figures, read by the runner ----------------------
plan=""
group_title=""
group_rounds=0
group() { # NAME TITLE ROUNDS
    mkdir -p "$work/$1"
    plan=$work/$1/plan
    : >"$plan"
    group_title=$2
    group_rounds=$(awk -v r="$3" -v s="$scale" 'BEGIN { n = int(r * s + 0.5); print (n < 3 ? 3 : n) }')
}
line() {
    local IFS=$'\t'
    printf '%s\n' "$*" >>"$plan"
}
cmd() { line cmd "$@"; }       # NAME SETUP [VAR=value ...] PROGRAM ARG...
ratio() { line ratio "$@"; }   # LABEL A B [UNITS_A UNITS_B]
delta() { line delta "$@"; }   # LABEL A B [COUNT UNIT]
memory() { line memory "$@"; } # LABEL A [B]
run_group() { # [SECONDS]: stop adding rounds after this long (at least 5 rounds)
    "$runner" --rounds "$group_rounds" --min-rounds 5 --budget "${1:-90}" --title "$group_title" \
        --summary "$summary" "$plan" || echo "  (a command failed; its figures above are not valid)"
    echo
}

# A sheet as a .mrk file: N answers, N solutions (every tenth not scored), a short comment.
mrk_length() {
    local n=$1
    if [ "$n" -lt 255 ]; then printf "\\x$(printf %02x "$n")"; else
        printf "\\xff\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8)))"
    fi
}
make_mrk() { # N FILE
    local comment="Zum Messen"
    (
        set +o pipefail # `yes` ends on a closed pipe

        mrk_length "$1"
        yes ABCDEEDCBA | tr -d '\n' | head -c "$1"
        mrk_length "$1"
        yes ABCDEABCD*BCDAE | tr -d '\n' | head -c "$1"
        mrk_length ${#comment}
        printf '%s' "$comment"
    ) >"$2"
}

start_display() {
    [ -n "$xvfb_pid" ] && return 0
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    display=:$(head -1 "$work/display")
}

# --- the groups ------------------------------------------------------------------------------------
group_pdf() {
    group pdf "--pdf of an evaluation sheet ÷ a one-line Qt PDF program" 25
    local d=$work/pdf big=65533
    QT_QPA_PLATFORM=offscreen "$build/bench/report/bench_report_sheet_pdf" --mrk "$d/sheet255.mrk"
    make_mrk $big "$d/sheet$big.mrk"
    local qt=(QT_QPA_PLATFORM=offscreen)
    cmd floor "" "${qt[@]}" "$build/bench/report/bench_report_pdf_floor" "$d/floor.pdf"
    cmd pdf-255 "" "${qt[@]}" "$app" --pdf "$d/out255.pdf" "$d/sheet255.mrk"
    cmd pdf-$big "" "${qt[@]}" "$app" --pdf "$d/out$big.pdf" "$d/sheet$big.mrk"
    cmd cairo "" "$build/bench/report/bench_report_cairo_page" "$d/cairo.pdf"
    cmd core-floor "" "$build/bench/report/bench_report_core_floor"
    # The same sheet where the system offers only a CFF face, or only a collection.
    local face file
    for face in cff:/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf \
        ttc:/usr/share/fonts/truetype/wqy/wqy-microhei.ttc; do
        file=${face#*:} face=${face%%:*}
        mkdir -p "$d/$face/fonts"
        ln -sf "$file" "$d/$face/fonts/"
        printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
            "$d/$face/fonts" "$d/$face/cache" >"$d/$face/fonts.conf"
        FONTCONFIG_FILE="$d/$face/fonts.conf" fc-cache "$d/$face/fonts" >/dev/null 2>&1 || true
        cmd pdf-255-$face "" "${qt[@]}" FONTCONFIG_FILE="$d/$face/fonts.conf" "$app" --pdf "$d/$face.pdf" \
            "$d/sheet255.mrk"
    done
    ratio "--pdf, 255 questions ÷ PDF floor (goal ≤ 1.35×, stretch 1.2×)" pdf-255 floor
    ratio "--pdf, 255 questions ÷ one-page cairo program (goal ≤ 1.2×)" pdf-255 cairo
    # What no QtCore program gets below: its start and fontconfig's, finding the two faces.
    ratio "QtCore program finding the sheet's two faces, nothing drawn ÷ one-page cairo program" core-floor cairo
    ratio "--pdf, 255 questions ÷ that QtCore program" pdf-255 core-floor
    ratio "--pdf, $big answers ÷ PDF floor (goal ≤ 4×)" pdf-$big floor
    delta "--pdf, $big answers over the floor (goal ≤ 5 µs)" pdf-$big floor $big question
    ratio "--pdf, 255 questions, only a CFF face (Cantarell) ÷ Liberation (goal ≤ 1.3×)" pdf-255-cff pdf-255
    ratio "--pdf, 255 questions, only a collection (WenQuanYi .ttc) ÷ Liberation (goal ≤ 1.3×)" pdf-255-ttc pdf-255
    if [ -n "$before" ]; then
        cmd before-255 "" "${qt[@]}" "$before" --pdf "$d/before255.pdf" "$d/sheet255.mrk"
        cmd before-$big "" "${qt[@]}" "$before" --pdf "$d/before$big.pdf" "$d/sheet$big.mrk"
        ratio "--pdf, 255 questions ÷ the same by the earlier build" pdf-255 before-255
        ratio "--pdf, $big answers ÷ the same by the earlier build" pdf-$big before-$big
    fi
    run_group 120
}

group_startup() {
    group startup "exec to the first mapped window, under Xvfb" 80
    start_display
    local d=$work/startup
    # Every program is ended by the same event: the plugin exits at the first expose.
    local screen=(DISPLAY="$display" QT_QPA_PLATFORM=xcb)
    local x=("${screen[@]}" QT_PLUGIN_PATH="$build/bench/startup/plugins" QT_QPA_GENERIC_PLUGINS=benchexposeexit)
    # The warm home has seen one whole start and end of the program.
    env "${screen[@]}" "${started[@]}" "$app" >/dev/null 2>&1 || true
    # The fresh homes are made before each run; the others get a set-up that does as much, so that
    # every run follows the same short burst of work.
    local same="rm -rf '$d/none' && mkdir '$d/none'"
    cmd program "$same" "${x[@]}" "$app"
    cmd ref-window "$same" "${x[@]}" "$build/bench/startup/bench_ref_window"
    cmd empty-window "$same" "${x[@]}" "$build/bench/startup/bench_ref_window" --empty
    cmd program-fresh-home "rm -rf '$d/fresh' && mkdir '$d/fresh'" "${x[@]}" HOME="$d/fresh" "$app"
    cmd ref-fresh-home "rm -rf '$d/fresh-ref' && mkdir '$d/fresh-ref'" "${x[@]}" HOME="$d/fresh-ref" \
        "$build/bench/startup/bench_ref_window"
    ratio "start-up to mapped window ÷ reference window (goal ≤ 1.1×)" program ref-window
    ratio "start-up to mapped window ÷ empty QMainWindow" program empty-window
    delta "first start, fresh home − warm home (goal: nothing beyond Qt's own)" program-fresh-home program
    delta "reference window, fresh home − warm home (Qt's own)" ref-fresh-home ref-window
    if [ -n "$before" ]; then
        # A warm home of its own: the desktop registration of one build must not be redone by the other.
        mkdir -p "$d/before-home"
        env "${screen[@]}" HOME="$d/before-home" "${started[@]}" "$before" >/dev/null 2>&1 || true
        cmd before "$same" "${x[@]}" HOME="$d/before-home" "$before"
        ratio "start-up to mapped window ÷ the same by the earlier build" program before
    fi
    run_group 60
}

group_scanner() {
    group scanner "HTML scanner on 64 MiB files, the whole process, per byte" 40
    local d=$work/scanner mib=64 gen=$build/bench/scanner/bench_scanner scan=$build/bench/scanner/bench_scan
    "$gen" gen table "$d/table.htm" $mib
    # The same table with every line end removed: one line of 64 MiB.
    { tr -d '\n' <"$d/table.htm"; echo; } >"$d/oneline.htm"
    head -c $((mib << 20)) /dev/zero | tr '\0' '#' >"$d/hashes.htm"
    # The default scheme, group A: the scanner and grep look for the same marker.
    local scheme marker start stop f
    mapfile -t scheme < <("$gen" scheme)
    marker=${scheme[0]} start=${scheme[2]} stop=${scheme[3]}
    for f in table oneline hashes; do
        cmd scan-$f "" "$scan" "$d/$f.htm" "$marker" "$start" "$stop"
    done
    cmd grep "" grep -F -c "$marker" "$d/table.htm"
    cmd grep-i "" grep -F -i -c "$marker" "$d/table.htm"
    local table oneline hashes
    table=$(stat -c %s "$d/table.htm")
    oneline=$(stat -c %s "$d/oneline.htm")
    hashes=$(stat -c %s "$d/hashes.htm")
    ratio "scanner per byte: whole table on one line ÷ ordinary table (goal ≤ 2×)" scan-oneline scan-table \
        "$oneline" "$table"
    ratio "scanner per byte: 64 MiB of '#' ÷ ordinary table (goal ≤ 2×)" scan-hashes scan-table "$hashes" "$table"
    ratio "scanner, ordinary table ÷ grep -F -c (stretch ≤ 1.0×)" scan-table grep
    ratio "scanner, ordinary table ÷ grep -F -i -c" scan-table grep-i
    memory "scanner, peak memory on the one-line table" scan-oneline scan-table
    run_group 90
}

group_score() {
    group score "--score of 10,000 answer text files against the sample HTML key ÷ cat of the same files" 15
    local d=$work/score
    # Answer files as a candidate types them ("1. A" a line), of the lengths real exams have.
    awk -v dir="$d" 'BEGIN {
        srand(12); split("108 160 255 320", len, " ")
        for (i = 0; i < 10000; i++) {
            f = sprintf("%s/a%05d.txt", dir, i); n = len[int(rand() * 4) + 1]
            for (q = 1; q <= n; q++) printf "%d. %s\n", q, substr("ABCDE", int(rand() * 5) + 1, 1) > f
            close(f)
        }
    }'
    local files=("$d"/a*.txt)
    cmd cat "" cat "${files[@]}"
    cmd score "" "$app" --score "$src/examples/loesungen.htm" "${files[@]}"
    cmd score-1000 "" "$app" --score "$src/examples/loesungen.htm" "${files[@]:0:1000}"
    ratio "--score of 10,000 answer files ÷ cat of the same files (goal ≤ 3×)" score cat
    memory "--score, peak memory of 10,000 files over 1,000 (goal: no growth beyond the file names)" score \
        score-1000
    # The group's outputs beside the table: counts per question, no file kept.
    local key=$src/examples/loesungen.htm
    cmd stats "" "$app" --score "$key" "${files[@]}" --stats "$d/s.csv" --consensus-key "$d/k.txt" \
        --stats-pdf "$d/s.pdf"
    cmd stats-1000 "" "$app" --score "$key" "${files[@]:0:1000}" --stats "$d/s1.csv" --consensus-key "$d/k1.txt" \
        --stats-pdf "$d/s1.pdf"
    ratio "--score with --stats, --consensus-key and --stats-pdf ÷ --score alone, 10,000 files (goal ≤ 1.5×)" \
        stats score
    memory "--stats and --stats-pdf, peak memory of 10,000 files over 1,000 (goal: no growth beyond the file names)" \
        stats stats-1000
    run_group 90
}

# A sheet of MIB MiB: answers and solutions of half that each, with 32-bit length prefixes.
u32le() {
    local n=$1 i
    for i in 0 8 16 24; do printf "\\x$(printf %02x $(((n >> i) & 255)))"; done
}
make_big_mrk() { # MIB FILE
    local n=$(($1 * 1048576 / 2))
    (
        set +o pipefail # `yes` ends on a closed pipe

        printf '\xff\xff\xff'
        u32le $n
        yes ABCDEEDCBA | tr -d '\n' | head -c $n
        printf '\xff\xff\xff'
        u32le $n
        yes ABCDEABCD*BCDAE | tr -d '\n' | head -c $n
        printf '\x00'
    ) >"$2"
}

group_memory() {
    group memory "peak memory of huge sheets from elsewhere: open in the window, --pdf" 3
    local d=$work/memory mib
    local qt=(QT_QPA_PLATFORM=offscreen)
    make_mrk 10 "$d/tiny.mrk"
    cmd start-up "" "${qt[@]}" "${started[@]}" "$app" "$d/tiny.mrk"
    memory "start-up with a tiny sheet" start-up
    for mib in 64 256; do
        make_big_mrk $mib "$d/sheet$mib.mrk"
        cmd open-$mib "" "${qt[@]}" "${started[@]}" "$app" "$d/sheet$mib.mrk"
        # Far more pages than a print run can number: refused with exit status 1 after the evaluation.
        cmd pdf-$mib "" "${qt[@]}" sh -c '"$0" "$@"; [ $? -eq 1 ]' "$app" --pdf "$d/out$mib.pdf" \
            "$d/sheet$mib.mrk"
        memory "open, $mib MiB sheet (goal ≤ start-up + 2 × $mib MiB)" open-$mib start-up
        memory "--pdf, $mib MiB sheet (goal ≤ start-up + 2 × $mib MiB)" pdf-$mib start-up
    done
    run_group 120
}

# --- run ---------------------------------------------------------------------------------------------
echo "MarkReckon benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, build $build"
echo
for g in "${groups[@]}"; do
    if [ -z "$only" ] || [[ ",$only," == *",$g,"* ]]; then
        "group_$g"
    fi
done

echo "| figure | median | minimum |"
echo "|---|---|---|"
awk -F'\t' '{ printf "| %s | %s | %s |\n", $1, $2, $3 }' "$summary"

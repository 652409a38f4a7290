#!/usr/bin/env bash
# Whole-process time of writing the evaluation sheet of a 255-question exam as a PDF, against the
# floor: a minimal Qt program that writes a one-line PDF. Prints the ratio of the means.
#
#   bench/report/run_pdf_bench.sh [BUILD_DIR] [-- COMMAND ...]
#
# COMMAND is what to time; the words OUT and FILE in it stand for the PDF to write and the
# 255-question sheet (.mrk). Without it the program is timed as `markreckon --pdf OUT FILE` when it
# knows --pdf, else the sheet's own PDF path (bench_report_sheet_pdf). BUILD_DIR (default
# build/bench) is configured as a release build when it does not exist yet.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/bench
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$1; shift; fi
[ "${1:-}" = "--" ] && shift
command -v hyperfine >/dev/null || { echo "hyperfine fehlt (apt-get install hyperfine)" >&2; exit 1; }

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
targets=(bench_report_sheet_pdf bench_report_pdf_floor)
grep -q '^build markreckon:' "$build/build.ninja" 2>/dev/null && targets+=(markreckon)
cmake --build "$build" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sheet=$work/sheet255.mrk
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The timed program keeps its settings (recent files) away from the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
"$build/bench/report/bench_report_sheet_pdf" --mrk "$sheet"

driver="$build/bench/report/bench_report_sheet_pdf $work/driver.pdf"
floor="$build/bench/report/bench_report_pdf_floor $work/floor.pdf"
if [ $# -gt 0 ]; then
    cmd="$*"
elif [ -x "$build/app/markreckon" ] && "$build/app/markreckon" --help 2>&1 | grep -q -- '--pdf'; then
    cmd="$build/app/markreckon --pdf OUT FILE"
else
    cmd=""
fi
cmd=${cmd//OUT/$work/program.pdf}
cmd=${cmd//FILE/$sheet}

runs=(-n floor "$floor" -n sheet-pdf-path "$driver")
if [ -n "$cmd" ]; then
    # A program that cannot write the PDF yet is left out instead of spoiling the run.
    if $cmd >"$work/probe.log" 2>&1 && [ -s "$work/program.pdf" ]; then
        runs+=(-n program "$cmd")
    else
        echo "Nicht gemessen (das Programm schrieb kein PDF): $cmd" >&2
        tail -n 3 "$work/probe.log" >&2
    fi
fi
hyperfine -N --warmup 3 --min-runs 30 --export-csv "$work/times.csv" "${runs[@]}"

# command,mean,stddev,median,user,system,min,max. On a busy machine the minimum is the steadier
# figure, so both ratios are given.
awk -F, 'NR > 1 { mean[$1] = $2; min[$1] = $7 }
    END {
        printf "\nfloor: mean %.1f ms, min %.1f ms\n", mean["floor"] * 1000, min["floor"] * 1000
        for (n in mean) if (n != "floor")
            printf "%s: mean %.1f ms = %.2fx the floor, min %.1f ms = %.2fx the floor\n", n, mean[n] * 1000,
                mean[n] / mean["floor"], min[n] * 1000, min[n] / min["floor"]
    }' "$work/times.csv"

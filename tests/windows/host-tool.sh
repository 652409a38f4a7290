#!/usr/bin/env bash
# host-tool.sh DIR: runs a Linux tool (pdftotext, qpdf, python3, ...) for a Windows test under Wine.
# Wine starts a Linux program from a Windows one but hands back no process to wait on and no exit
# status, so the test writes what to run into DIR and waits for this script's answer there:
#   DIR/args     the program and its arguments, each ended by a NUL byte (Unix paths already)
#   DIR/env      NAME=VALUE entries, each ended by a NUL byte, set for the tool (optional)
#   DIR/cwd      the folder to run it in (optional)
#   DIR/stdout   where standard output goes (optional; else DIR/out)
#   DIR/seconds  the time limit; the tool is ended after it, then killed (optional)
# It leaves DIR/out and DIR/err, then DIR/status last: the exit status, or "signal N", or "timeout".
# The arguments are handed to the program as they are, never through a shell.
set -u
dir=$1
mapfile -d '' -t argv <"$dir/args"
[ -f "$dir/env" ] && mapfile -d '' -t env <"$dir/env" || env=()
for entry in "${env[@]}"; do
    export "${entry%%=*}=${entry#*=}"
done
out=$dir/out
[ -f "$dir/stdout" ] && out=$(cat "$dir/stdout")
seconds=$(cat "$dir/seconds" 2>/dev/null || echo 120)
status=0
(
    [ -f "$dir/cwd" ] && { cd "$(cat "$dir/cwd")" || exit 126; }
    exec timeout --kill-after=5 "$seconds" "${argv[@]}"
) </dev/null >"$out" 2>"$dir/err" || status=$?
result=$status
[ "$status" -eq 124 ] && result=timeout
[ "$status" -gt 128 ] && result="signal $((status - 128))"
printf '%s\n' "$result" >"$dir/status.part"
mv "$dir/status.part" "$dir/status"

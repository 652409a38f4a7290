#!/usr/bin/env bash
# Runs every built fuzzer briefly: ./fuzz/run_all.sh BUILD_FUZZ_DIR
set -euo pipefail
dir=$1
src=$(cd "$(dirname "$0")" && pwd)
status=0
for f in $(find "$dir" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort); do
    name=$(basename "$f")
    secs=10
    [ "$name" = fuzz_mrk ] && secs=20
    corpus=$(mktemp -d)
    [ -d "$src/corpus/$name" ] && cp -r "$src/corpus/$name/." "$corpus/"
    echo "fuzzing $name for ${secs}s"
    if ! "$f" -max_total_time=$secs -rss_limit_mb=512 -malloc_limit_mb=64 -print_final_stats=0 "$corpus" \
        >"$corpus.log" 2>&1; then
        tail -40 "$corpus.log"
        status=1
    fi
    rm -rf "$corpus" "$corpus.log"
done
exit $status

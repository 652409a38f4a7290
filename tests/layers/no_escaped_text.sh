#!/usr/bin/env bash
# no_escaped_text.sh DIR: fails when a program source under DIR writes a character above 127 as an
# escape ("\xFC", "\374") or as UTF-8 read as Windows-1252 ("Ã¼"). Such text is written as UTF-8
# source text, and "..."_w1252 where it is Windows-1252.
set -euo pipefail
root=$1
dirs=()
for d in base print strings core readers grademath report cli start widgets dialogs window; do
    [ -d "$root/$d" ] && dirs+=("$root/$d")
done
[ ${#dirs[@]} -gt 0 ] || { echo "no program folders under $root" >&2; exit 2; }
found=$(grep -rnP --include='*.cpp' --include='*.h' \
    '\\x[89A-Fa-f][0-9A-Fa-f]|\\[23][0-7]{2}|\\u00[89A-Fa-f][0-9A-Fa-f]|Ã[\x{80}-\x{BF}]|Â[\x{A0}-\x{BF}]' \
    "${dirs[@]}" || true)
if [ -n "$found" ]; then
    echo "non-ASCII text written as escapes or double-encoded:" >&2
    echo "$found" >&2
    exit 1
fi
echo "no escaped or double-encoded text in ${#dirs[@]} folders"

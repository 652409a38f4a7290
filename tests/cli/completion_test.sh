#!/usr/bin/env bash
# The bash completion offers what the command line takes: completion_test.sh COMPLETION_FILE
set -euo pipefail
. "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir pdf-ordner
touch bogen.mrk loesungen.htm
failed=0
# expect "WORDS..." "REPLY..."; the last word is the one being completed.
expect() {
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _markreckon || true # compgen fails when nothing matches
    local got="${COMPREPLY[*]}"
    if [ "$got" != "$2" ]; then
        echo "completing '$1': got '$got', want '$2'" >&2
        failed=1
    fi
}
expect "markreckon --sc" "--score"
expect "markreckon --set-" "--set-solutions --set-answers"
expect "markreckon --score k.htm --gr" "--group"
expect "markreckon --score k.htm --group " "A B"
expect "markreckon --set-solutions k.htm b.mrk --t" "--table"
expect "markreckon --score k.htm a.txt --l" "--limit"
expect "markreckon --set-solutions k.htm b.mrk --l" ""
expect "markreckon --evaluate --g" ""
expect "markreckon --score k.htm --pdf-dir p" "pdf-ordner"
expect "markreckon --evaluate b" "bogen.mrk"
expect "markreckon --score l" "loesungen.htm"
expect "markreckon -- --sc" ""
expect "markreckon --score k.htm --csv b" "bogen.mrk"
exit $failed

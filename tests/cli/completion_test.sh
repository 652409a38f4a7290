#!/usr/bin/env bash
# The bash completion offers what the command line takes, names with blanks kept whole:
# completion_test.sh COMPLETION_FILE
set -uo pipefail
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
    echo "SKIP: $framework is missing (Debian package bash-completion)" >&2
    exit 77
fi
. "$framework"
. "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir pdf-ordner "neue bögen"
touch bogen.mrk loesungen.htm "mein bogen.mrk" "alte 'lösung'.txt"
failed=0
# expect LINE REPLY...: completes the last word of LINE (a LINE ending in a blank starts a new word);
# every reply is one argument, so a name with blanks must come back as one.
expect() {
    local line=$1
    shift
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _markreckon
    local got want
    got=$(printf '[%s]' "${COMPREPLY[@]}" | LC_ALL=C sort)
    want=$(printf '[%s]' "$@" | LC_ALL=C sort)
    [ $# -eq 0 ] && want=""
    [ ${#COMPREPLY[@]} -eq 0 ] && got=""
    if [ "$got" != "$want" ]; then
        echo "completing '$line': got '$got', want '$want'" >&2
        failed=1
    fi
}
expect "markreckon --sc" "--score"
expect "markreckon --set-" "--set-solutions" "--set-answers"
expect "markreckon --score k.htm --gr" "--group"
expect "markreckon --score k.htm --group " "A" "B"
expect "markreckon --set-solutions k.htm b.mrk --t" "--table"
expect "markreckon --score k.htm a.txt --l" "--limit"
expect "markreckon --set-solutions k.htm b.mrk --l"
expect "markreckon --evaluate --g"
expect "markreckon --score k.htm --pdf-dir p" "pdf-ordner"
expect "markreckon --score k.htm --pdf-dir n" "neue bögen"
expect "markreckon --evaluate b" "bogen.mrk"
expect "markreckon --evaluate m" "mein bogen.mrk"
expect "markreckon --score l" "loesungen.htm"
expect "markreckon --score k.htm a" "alte 'lösung'.txt"
expect "markreckon -- --sc"
expect "markreckon --score k.htm --csv b" "bogen.mrk"
expect "markreckon --score k.htm --csv m" "mein bogen.mrk"
expect "markreckon --pdf m" "mein bogen.mrk"
expect "markreckon --score k.htm --csv=m" "mein bogen.mrk"
expect "markreckon --score k.htm a.txt --st" "--stats" "--stats-pdf"
expect "markreckon --score k.htm a.txt --ex" "--extra-columns"
expect "markreckon --score k.htm a.txt --ma" "--mark-below"
expect "markreckon --score k.htm a.txt --mark-below "
expect "markreckon --score k.htm --consensus-key m" "mein bogen.mrk"
expect "markreckon --score k.htm --stats-pdf m" "mein bogen.mrk"
expect "markreckon --set-solutions k.htm b.mrk --st"
exit $failed

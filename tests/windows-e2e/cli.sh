# shellcheck shell=bash
# The console commands of the Windows program (markreckon.com of the portable zip, under Wine) against
# the Linux program on copies of the examples: the same standard output, standard error and exit
# status, the same bytes in the sheets and CSV files they write, the same text in their PDFs.
# Sourced by run.sh, which gives run_linux and sets examples, work and the Wine environment.

# name, arguments (run in a fresh copy of the examples), files compared afterwards ("-": none).
# A name ending in .pdf is compared by its text.
cli_cases() {
    cat <<'EOF'
version	--version	-
help	--help	-
evaluate	--evaluate beispiel.mrk	-
evaluate-missing-sheet	--evaluate fehlt.mrk	-
score-html-key	--score loesungen.htm antworten.txt beispiel.mrk	-
score-text-key-csv	--score loesungen.txt antworten.txt beispiel.mrk --csv out.csv	out.csv
score-pdf-dir	--score loesungen.htm antworten.txt --pdf-dir blätter	blätter/antworten.pdf
set-solutions-group-b	--set-solutions loesungen.htm beispiel.mrk --group B	beispiel.mrk
set-solutions-new-sheet	--set-solutions loesungen.txt prüfung-neu.mrk	prüfung-neu.mrk
set-solutions-preliminary	--set-solutions loesungen-vorlaeufig.htm vorl.mrk --preliminary	vorl.mrk
set-solutions-refused-name	--set-solutions loesungen.txt bogen.txt	-
set-answers	--set-answers antworten.txt beispiel.mrk	beispiel.mrk
pdf	--pdf out.pdf beispiel.mrk	out.pdf
EOF
}

# The footer's date and time are the moment of the run: their digits may differ, nothing else.
pdf_text() {
    pdftotext -enc UTF-8 "$1" - 2>&1
}
mask_footer_time() { sed -E '/^Datum: /s/[0-9]/#/g'; }

# compare_outputs NAME LINUX_DIR WINDOWS_DIR FILE...: one PASS or FAIL for the case.
compare_outputs() {
    local name=$1 ldir=$2 wdir=$3
    shift 3
    local problems=() f
    for f in stdout status; do
        cmp -s "$ldir.$f" "$wdir.$f" ||
            problems+=("$f differs:" "$(diff <(cat -A "$ldir.$f") <(cat -A "$wdir.$f") | head -20)")
    done
    # Messages name paths in the system's own form (".\bogen.mrk" on Windows); nothing else may differ.
    cmp -s "$ldir.stderr" <(tr '\\' / <"$wdir.stderr") ||
        problems+=("stderr differs:" "$(diff <(cat -A "$ldir.stderr") <(cat -A "$wdir.stderr") | head -20)")
    for f in "$@"; do
        if [ ! -f "$ldir/$f" ]; then
            problems+=("the Linux program wrote no $f")
        elif [ ! -f "$wdir/$f" ]; then
            problems+=("the Windows program wrote no $f")
        elif [[ $f == *.pdf ]]; then
            local lt wt
            lt=$(pdf_text "$ldir/$f")
            wt=$(pdf_text "$wdir/$f")
            if [ "$lt" != "$wt" ]; then
                lt=$(mask_footer_time <<<"$lt")
                wt=$(mask_footer_time <<<"$wt")
            fi
            [ "$lt" = "$wt" ] || problems+=("the text of $f differs:" "$(diff <(echo "$lt") <(echo "$wt") | head -20)")
            [ -n "$lt" ] || problems+=("$f has no text")
        else
            cmp -s "$ldir/$f" "$wdir/$f" ||
                problems+=("$f differs:" "$(cmp "$ldir/$f" "$wdir/$f" 2>&1)")
        fi
    done
    if [ ${#problems[@]} -eq 0 ]; then pass "cli $name"; else fail "cli $name" "${problems[@]}"; fi
}

run_cli_checks() {
    local com=$1 name args files ldir wdir
    while IFS=$'\t' read -r name args files; do
        ldir=$work/cli/$name/linux
        wdir=$work/cli/$name/windows
        rm -rf "$work/cli/$name"
        mkdir -p "$ldir" "$wdir"
        cp "$examples"/* "$ldir/"
        cp "$examples"/* "$wdir/"
        read -r -a argv <<<"$args"
        (cd "$ldir" && run_linux "${argv[@]}" </dev/null \
            >"$ldir.stdout" 2>"$ldir.stderr"; echo $? >"$ldir.status")
        (cd "$wdir" && timeout 120 wine "$com" "${argv[@]}" </dev/null \
            >"$wdir.stdout" 2>"$wdir.stderr"; echo $? >"$wdir.status")
        if [ "$files" = - ]; then
            compare_outputs "$name" "$ldir" "$wdir"
        else
            read -r -a list <<<"$files"
            compare_outputs "$name" "$ldir" "$wdir" "${list[@]}"
        fi
    done < <(cli_cases)
}

# shellcheck shell=bash
# The installer under Wine: a silent install and uninstall in a fresh prefix must leave it as it was.
# A second prefix gets the user's sheets and settings and the portable copy's first start (which
# registers .mrk and must load exactly the package's libraries); the install there places the files,
# the Start-menu entry and the registration, a sheet opens through the association, and the uninstall
# takes away everything the installer added and nothing of the user's. Sourced by run.sh (installer,
# portable, probe_dir, examples, work and the Wine environment are set there).

inst_win='C:\users\'"$(id -un)"'\AppData\Local\Programs\MarkReckon'
classes='Software\Classes'
progid=MarkReckon.Document
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\MarkReckon'
marker_key='Software\Nolvex\MarkReckon\Install'
settings_key='Software\Nolvex\MarkReckon'

inst_dir() { printf '%s/AppData/Local/Programs/MarkReckon' "$(wine_user_dir)"; }
start_menu_entry() { printf '%s/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/MarkReckon.lnk' "$(wine_user_dir)"; }

run_installer() { timeout 300 wine "$installer" /S </dev/null >/dev/null 2>&1; }
# The uninstaller copies itself to the temporary folder and returns at once; the copy does the work,
# so the whole prefix is waited for.
run_uninstaller() {
    local rc=0
    timeout 300 wine "$(inst_dir)/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || rc=$?
    wine_settle
    return $rc
}

snapshot() { # NAME: registry and files of the prefix into $work/install/NAME.{keys,files}
    registry_snapshot >"$work/install/$1.keys"
    files_snapshot >"$work/install/$1.files"
}
# Lines of B not in A.
added() { comm -13 "$1" "$2"; }

# The value the registry holds, or "(none)".
value_of() { reg_value "$1" "$2" || echo "(none)"; }
expect_value() { # NAME KEY VALUE-NAME EXPECTED
    local got
    got=$(value_of "$2" "$3")
    if [ "$got" = "$4" ]; then pass "$1"; else fail "$1" "HKCU\\$2 [$3]: '$got', expected '$4'"; fi
}

# Splits a registered command the way Windows does for these simple forms ("quoted" or bare words)
# and puts the file in for %1: the command a double click runs.
command_for() { # COMMAND FILE -> one argument per line
    local cmd=$1 file=$2 word
    while [ -n "$cmd" ]; do
        cmd=${cmd#"${cmd%%[! ]*}"}
        [ -z "$cmd" ] && break
        if [[ $cmd == \"* ]]; then
            cmd=${cmd#\"}
            word=${cmd%%\"*}
            cmd=${cmd#*\"}
        else
            word=${cmd%% *}
            [[ $cmd == *" "* ]] && cmd=${cmd#* } || cmd=
        fi
        [ "$word" = %1 ] && word=$file
        printf '%s\n' "$word"
    done
}

# The recent files the program keeps in its settings.
recent_files() { reg_value "$settings_key\\Recent File List" Files || true; }

# The start probe: the program ends itself after its first window and prints that window's title.
# Wine keeps the Unix QT_* variables from Windows programs and hands WINEQT_* over as QT_*.
probe_env=()
set_probe_env() {
    probe_env=(WINEQT_PLUGIN_PATH="$(winpath "$probe_dir")" WINEQT_QPA_GENERIC_PLUGINS=markreckonstarted)
}

# What every Windows has and a fresh Wine prefix may lack: shared folders and keys that the
# installer writes into and that are no part of it.
windows_shared_places() {
    mkdir -p "$(wine_user_dir)/AppData/Local/Programs"
    timeout 60 wine reg add "HKCU\\$classes" /f >/dev/null 2>&1
    timeout 60 wine reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /f >/dev/null 2>&1
}

# Per user: the installer's manifest asks Windows for no elevation, and it is a 64-bit program.
installer_is_per_user() {
    local level format
    level=$(grep -a -o 'requestedExecutionLevel level="[A-Za-z]*"' "$installer" | head -1)
    format=$(x86_64-w64-mingw32-objdump -f "$installer" 2>/dev/null | sed -n 's/.*file format //p')
    if [ "$level" = 'requestedExecutionLevel level="asInvoker"' ] && [ "$format" = pei-x86-64 ]; then
        pass "install: a 64-bit installer that asks for no administrator rights"
    else
        fail "install: a 64-bit installer that asks for no administrator rights" "manifest: '$level'" "format: '$format'"
    fi
}

install_cycle_clean() {
    installer_is_per_user
    windows_shared_places
    snapshot clean-before
    if run_installer; then pass "install: silent install into a fresh prefix"; else fail "install: silent install into a fresh prefix"; fi
    snapshot clean-installed
    local keys files
    keys=$(added "$work/install/clean-before.keys" "$work/install/clean-installed.keys")
    files=$(added "$work/install/clean-before.files" "$work/install/clean-installed.files")
    # The comparison below means something only when the snapshots see what the installer adds.
    if grep -qxF 'Software\\Classes\\.mrk' <<<"$keys" && grep -q 'MarkReckon/markreckon.exe$' <<<"$files"; then
        pass "install: the snapshots see the installer's keys and files"
    else
        fail "install: the snapshots see the installer's keys and files" "added keys: $keys" "added files: $files"
    fi
    run_uninstaller || true
    snapshot clean-after
    local d1 d2
    d1=$(diff "$work/install/clean-before.keys" "$work/install/clean-after.keys")
    d2=$(diff "$work/install/clean-before.files" "$work/install/clean-after.files")
    if [ -z "$d1$d2" ]; then
        pass "uninstall: the fresh prefix is as before the install (registry and files)"
    else
        fail "uninstall: the fresh prefix is as before the install (registry and files)" "$d1" "$d2"
    fi
}

# The portable copy's first start: it registers .mrk for its user, and it loads exactly the package's
# libraries and plugins (Wine's loader names every library it loads from a file).
portable_registers() {
    local title rc=0 portable_win loaded shipped
    portable_win=$(winpath "$portable")
    if [ -n "$probe_dir" ]; then
        title=$(env "${probe_env[@]}" WINEDEBUG=-all,+loaddll timeout 120 wine "$portable/markreckon.exe" </dev/null \
            2>"$work/install/portable-loads.txt" | tr -d '\r') || rc=$?
    else
        rc=1
    fi
    loaded=$(sed -n 's/.*Loaded L"\(.*\)" at .*: native$/\1/p' "$work/install/portable-loads.txt" | sed 's/\\\\/\\/g' |
        grep -viF "$(winpath "$probe_dir")" | tr '[:upper:]' '[:lower:]' | sort -u)
    shipped=$(find "$portable" -type f \( -iname '*.dll' -o -iname markreckon.exe \) | while IFS= read -r f; do winpath "$f"; echo; done |
        tr '[:upper:]' '[:lower:]' | sort -u)
    if [ "$rc" -eq 0 ] && [ -n "$shipped" ] && [ "$loaded" = "$shipped" ]; then
        pass "zip: a window start loads exactly the package's libraries and plugins"
    else
        fail "zip: a window start loads exactly the package's libraries and plugins" "status $rc" \
            "$(diff <(echo "$shipped") <(echo "$loaded"))"
    fi
    if [ "$rc" -eq 0 ] && [ "$title" = "Unbenannt - MarkReckon" ] &&
        [ "$(value_of "$classes\\.mrk" @)" = "$progid" ] &&
        [ "$(value_of "$classes\\$progid\\shell\\open\\command" @)" = "\"$portable_win\\markreckon.exe\" \"%1\"" ] &&
        [ "$(value_of "$classes\\$progid" X-MarkReckon-PerUser)" = true ]; then
        pass "zip: the portable copy registers .mrk for its user"
    else
        fail "zip: the portable copy registers .mrk for its user" "status $rc, window title '$title'" \
            "open command: $(value_of "$classes\\$progid\\shell\\open\\command" @)"
    fi
}

install_cycle_user() {
    local docs sheet_a sheet_b
    windows_shared_places
    docs=$(wine_user_dir)/Documents
    mkdir -p "$docs"
    sheet_a="$docs/Prüfung 2026.mrk"
    sheet_b="$docs/Übung B.mrk"
    cp "$examples/beispiel.mrk" "$sheet_a"
    cp "$examples/beispiel.mrk" "$sheet_b"
    # A setting of the user's, directly in the program's key, and another program's entry under .mrk.
    timeout 60 wine reg add "HKCU\\$settings_key" /v Probe /d behalten /f >/dev/null 2>&1
    timeout 60 wine reg add "HKCU\\$classes\\.mrk\\OpenWithProgids" /v Other.Document /d "" /f >/dev/null 2>&1
    # The portable copy used before: it registers .mrk for its user when its window opens.
    portable_registers
    snapshot user-before

    if run_installer; then pass "install: silent install beside the user's sheets and settings"; else fail "install: silent install beside the user's sheets and settings"; fi
    snapshot user-installed

    # The same files as the portable zip, byte for byte, and the uninstaller.
    local listing_inst listing_zip
    listing_inst=$(cd "$(inst_dir)" 2>/dev/null && find . -type f ! -name Uninstall.exe | sort)
    listing_zip=$(cd "$portable" && find . -type f | sort)
    if [ -n "$listing_zip" ] && [ "$listing_inst" = "$listing_zip" ] &&
        (cd "$portable" && while IFS= read -r f; do cmp -s "$f" "$(inst_dir)/$f" || exit 1; done <<<"$listing_zip") &&
        [ -f "$(inst_dir)/Uninstall.exe" ]; then
        pass "install: the installed files are the portable zip's, and the uninstaller"
    else
        fail "install: the installed files are the portable zip's, and the uninstaller" \
            "$(diff <(echo "$listing_zip") <(echo "$listing_inst"))"
    fi
    check "install: Start-menu entry" test -f "$(start_menu_entry)"
    expect_value "install: the portable copy's marking is gone" "$classes\\$progid" X-MarkReckon-PerUser "(none)"

    expect_value "association: .mrk is $progid" "$classes\\.mrk" @ "$progid"
    expect_value "association: type name" "$classes\\$progid" @ "MarkReckon Document"
    expect_value "association: document icon" "$classes\\$progid\\DefaultIcon" @ "$inst_win\\markreckon.exe,1"
    expect_value "association: open verb" "$classes\\$progid\\shell\\open\\command" @ "\"$inst_win\\markreckon.exe\" \"%1\""
    expect_value "association: print verb" "$classes\\$progid\\shell\\print\\command" @ "\"$inst_win\\markreckon.exe\" /p \"%1\""
    expect_value "association: printto verb" "$classes\\$progid\\shell\\printto\\command" @ \
        "\"$inst_win\\markreckon.exe\" /pt \"%1\" \"%2\" \"%3\" \"%4\""
    expect_value "install: marker names the install folder" "$marker_key" Path "$inst_win"
    expect_value "install: uninstall entry" "$uninstall_key" UninstallString "\"$inst_win\\Uninstall.exe\""
    # reg.exe reads the registry through Windows' own calls, not through Wine's file.
    if timeout 60 wine reg query "HKCU\\$classes\\.mrk" /ve 2>/dev/null | tr -d '\r' | grep -q "REG_SZ *$progid\$"; then
        pass "association: reg query finds .mrk"
    else
        fail "association: reg query finds .mrk"
    fi

    # A double click: the open verb's command with the sheet's Windows path for %1. Wine 8 does not
    # read HKCU\Software\Classes through HKEY_CLASSES_ROOT, so the command is taken from the registry here.
    local open_cmd title rc=0 argv=()
    open_cmd=$(value_of "$classes\\$progid\\shell\\open\\command" @)
    mapfile -t argv < <(command_for "$open_cmd" 'C:\users\'"$(id -un)"'\Documents\Prüfung 2026.mrk')
    if [ -z "$probe_dir" ]; then
        fail "association: a double click opens the sheet" "no start probe plugin (markreckon_started_probe) was built"
    else
        title=$(env "${probe_env[@]}" timeout 120 wine "${argv[@]}" </dev/null 2>"$work/install/open.stderr" | tr -d '\r') || rc=$?
        if [ "$rc" -eq 0 ] && [ "$title" = "Prüfung 2026.mrk - MarkReckon" ] &&
            grep -qF 'Prüfung 2026.mrk' <<<"$(recent_files)"; then
            pass "association: a double click opens the sheet"
        else
            fail "association: a double click opens the sheet" "command: ${argv[*]}" "status $rc, window title '$title'" \
                "recent files: $(recent_files)" "$(head -5 "$work/install/open.stderr")"
        fi
    fi

    # Through Wine's shell (start), with the registration mirrored where Wine 8 looks for it.
    local k
    for k in .mrk "$progid"; do
        timeout 60 wine reg copy "HKCU\\$classes\\$k" "HKLM\\$classes\\$k" /s /f >/dev/null 2>&1
    done
    if [ -n "$probe_dir" ]; then
        rc=0
        env "${probe_env[@]}" timeout 120 wine start /wait /unix "$sheet_b" </dev/null >/dev/null 2>&1 || rc=$?
        if [ "$rc" -eq 0 ] && grep -qF 'Übung B.mrk' <<<"$(recent_files)"; then
            pass "association: the shell's start opens the sheet"
        else
            fail "association: the shell's start opens the sheet" "status $rc, recent files: $(recent_files)"
        fi
    else
        fail "association: the shell's start opens the sheet" "no start probe plugin"
    fi
    for k in .mrk "$progid"; do
        timeout 60 wine reg delete "HKLM\\$classes\\$k" /f >/dev/null 2>&1
    done
    snapshot user-used

    if run_uninstaller; then pass "uninstall: silent uninstall"; else fail "uninstall: silent uninstall"; fi
    snapshot user-after
    local left_keys left_files
    left_keys=$(comm -12 <(added "$work/install/user-before.keys" "$work/install/user-installed.keys") "$work/install/user-after.keys")
    left_files=$(comm -12 <(added "$work/install/user-before.files" "$work/install/user-installed.files") "$work/install/user-after.files")
    if [ -z "$left_keys$left_files" ]; then
        pass "uninstall: no key and no file of the installer's is left"
    else
        fail "uninstall: no key and no file of the installer's is left" "$left_keys" "$left_files"
    fi
    check "uninstall: the install folder is gone" test ! -e "$(inst_dir)"
    if cmp -s "$examples/beispiel.mrk" "$sheet_a" && cmp -s "$examples/beispiel.mrk" "$sheet_b"; then
        pass "uninstall: the user's sheets stay as they were"
    else
        fail "uninstall: the user's sheets stay as they were"
    fi
    local probe_value recent
    probe_value=$(value_of "$settings_key" Probe)
    recent=$(recent_files)
    if [ "$probe_value" = behalten ] && grep -qF 'Prüfung 2026.mrk' <<<"$recent"; then
        pass "uninstall: the program's settings stay"
    else
        fail "uninstall: the program's settings stay" "Probe: '$probe_value'" "recent files: '$recent'"
    fi
    expect_value "uninstall: the install marker is gone" "$marker_key" Path "(none)"
    expect_value "uninstall: another program's entry under .mrk stays" "$classes\\.mrk\\OpenWithProgids" \
        Other.Document ""
}

# Each cycle in a fresh prefix, so that one cycle's leftovers cannot hide in the other's "before".
run_install_checks() {
    mkdir -p "$work/install"
    set_probe_env
    local cycle
    for cycle in install_cycle_clean install_cycle_user; do
        if wine_init; then
            "$cycle"
        else
            fail "install: Wine prefix for $cycle" "wineboot failed in $WINEPREFIX"
        fi
    done
}

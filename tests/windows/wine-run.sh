#!/usr/bin/env bash
# wine-run.sh SETTINGS PROGRAM ARGUMENT...: runs a Windows program of the build under Wine; the tests'
# cross-compiling emulator. SETTINGS, written by CMake into the build folder, names Wine, the build's
# own Wine prefix, the folders of the DLLs the programs load (Qt's and the compiler's runtime) and the
# folder of fonts for Qt's offscreen platform.
set -euo pipefail
# shellcheck source=/dev/null
. "$1"
shift
export WINEPREFIX=$MARKRECKON_WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# Neither .NET nor the HTML engine: without these Wine would offer to install Mono and Gecko. No
# menu builder either: it would copy associations and shortcuts into the build machine's desktop.
# No debugger for a program that crashes: it would wait on the crashed program instead of ending.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Qt's offscreen platform finds no fonts on Windows but in the folder it is given; a folder of this
# machine with its drive (/ is Z:), so that programs started in a folder on C: find it too.
fonts=${QT_QPA_FONTDIR:-$MARKRECKON_FONT_DIR}
case $fonts in /*) fonts=Z:$fonts ;; esac
export QT_QPA_FONTDIR=$fonts
# Wine keeps the build machine's QT_* variables from Windows programs and hands WINEQT_* on as QT_*:
# the tests' own (QT_QPA_PLATFORM, QT_QPA_FONTDIR, ...) go through that way.
for name in $(compgen -e); do
    case $name in QT_*) export "WINE$name=${!name}" ;; esac
done
# The DLL folders as Wine sees them: / is drive Z:.
WINEPATH=$(printf '%s' "$MARKRECKON_DLL_DIRS" | tr ':' '\n' | sed 's|^|Z:|' | tr '/\n' '\\;')
export WINEPATH=${WINEPATH%;}

# The prefix is made once per build folder; tests started at the same time wait for the first.
if [ ! -f "$WINEPREFIX/.made" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
        "$(dirname "$MARKRECKON_WINE")/wineboot" -i >/dev/null 2>&1
        "$(dirname "$MARKRECKON_WINE")/wineserver" -w
        touch "$WINEPREFIX/.made"
    fi
    exec 9>&-
fi

# Windows writes text lines with \r\n; ctest's output checks and the test discovery read them as
# lines. The programs' bytes in files are not touched: only what reaches ctest's pipes.
"$MARKRECKON_WINE" "$@" 2> >(sed -u 's/\r$//' >&2) | sed -u 's/\r$//'

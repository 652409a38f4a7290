#!/usr/bin/env bash
# End-to-end checks of the Windows packages under Wine, one PASS or FAIL line per check on stdout
# (details on stderr); exits non-zero when any check fails or cannot run.
# Usage: run.sh LINUX_PROGRAM WINDOWS_BUILD_DIR INSTALLER
#   LINUX_PROGRAM      the Linux markreckon whose outputs are the reference
#   WINDOWS_BUILD_DIR  the Windows build (its testplugins/ holds the start probe); the checks work in
#                      WINDOWS_BUILD_DIR/windows-e2e, Wine prefixes and home included
#   INSTALLER          MarkReckon-VERSION-setup.exe; MarkReckon-VERSION-portable.zip lies beside it
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/cli.sh"
. "$here/install.sh"

if [ $# -ne 3 ]; then
    echo "usage: run.sh LINUX_PROGRAM WINDOWS_BUILD_DIR INSTALLER" >&2
    exit 2
fi
abort() {
    echo "FAIL windows-e2e: $*"
    exit 1
}
linux=$(realpath -e "$1" 2>/dev/null) || abort "no Linux program $1"
build=$(realpath -e "$2" 2>/dev/null) || abort "no Windows build folder $2"
installer=$(realpath -e "$3" 2>/dev/null) || abort "no installer $3"
examples=$(cd "$here/../../examples" && pwd)
for tool in wine wineboot wineserver Xvfb pdftotext unzip perl cmp comm; do
    command -v "$tool" >/dev/null || abort "$tool is not installed"
done
zip=${installer%-setup.exe}-portable.zip
[ -f "$zip" ] || abort "no portable zip beside the installer ($zip)"

work=$build/windows-e2e
rm -rf "$work"
mkdir -p "$work"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# The Linux program, too, with a home of its own: nothing of the user's settings takes part.
linux_home=$work/linux-home
mkdir -p "$linux_home/runtime"
chmod 700 "$linux_home/runtime"
run_linux() {
    timeout 120 env HOME="$linux_home" XDG_CONFIG_HOME="$linux_home/.config" XDG_DATA_HOME="$linux_home/.local/share" \
        XDG_RUNTIME_DIR="$linux_home/runtime" QT_QPA_PLATFORM=offscreen "$linux" "$@"
}

cleanup() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && timeout 30 wineserver -k 2>/dev/null
    stop_display
}
trap cleanup EXIT
start_display || abort "cannot start Xvfb"

# The start probe: built with the tests; built here when the build has the target but not the plugin.
find_probe() { find "$build/testplugins/generic" -maxdepth 1 -iname '*started_probe*.dll' -print -quit 2>/dev/null; }
if [ -z "$(find_probe)" ] && [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target markreckon_started_probe >/dev/null 2>&1 || true
fi
probe_dir=
[ -n "$(find_probe)" ] && probe_dir=$build/testplugins

# The console commands, from the unpacked portable zip.
mkdir -p "$work/zip"
if unzip -q "$zip" -d "$work/zip" && portable=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d -print -quit) &&
    [ -f "$portable/markreckon.com" ]; then
    pass "zip: unpacks to a folder with markreckon.com"
    wine_env "$work/wine-cli" "$work/home-cli"
    if wine_init; then
        run_cli_checks "$portable/markreckon.com"
    else
        fail "cli: Wine prefix" "wineboot failed in $WINEPREFIX"
    fi
    wine_settle
else
    fail "zip: unpacks to a folder with markreckon.com"
    portable=$work/zip/none
fi

wine_env "$work/wine-install" "$work/home-install"
run_install_checks

echo "windows-e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

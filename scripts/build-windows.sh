#!/usr/bin/env bash
# Builds the Windows program (markreckon.exe, markreckon.com), its tests and its packages with
# MinGW-w64, against the toolchain that scripts/windows-toolchain.sh builds from Debian's sources or
# finds in its cache. The build's output goes to standard error; the installer's path is the last
# line of standard output. The tests then run under Wine with tests/windows/run-tests.sh.
#   MARKRECKON_WINDOWS_BUILD  the build folder (build/windows)
#   MARKRECKON_WINDOWS_JOBS   parallel jobs (all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
deps_install "${DEPS_WINDOWS[@]}" >&2

build=${MARKRECKON_WINDOWS_BUILD:-build/windows}
jobs=${MARKRECKON_WINDOWS_JOBS:-$(nproc)}
cache=${MARKRECKON_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/markreckon-windows}
prefixes=$(MARKRECKON_WINDOWS_CACHE=$cache MARKRECKON_WINDOWS_JOBS=$jobs scripts/windows-toolchain.sh | tail -1)
[ -n "$prefixes" ] || { echo "build-windows: the toolchain gave no folders" >&2; exit 1; }

# Configured again when the toolchain's folders changed (a part built anew has a new key).
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/toolchain-prefixes.txt" 2>/dev/null)" != "$prefixes" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
        -DMARKRECKON_WINDOWS_PREFIXES="$prefixes" -DCMAKE_PREFIX_PATH="$prefixes" \
        -DCMAKE_BUILD_TYPE=Release -DMARKRECKON_WERROR=ON >&2
    printf '%s\n' "$prefixes" >"$build/toolchain-prefixes.txt"
fi
cmake --build "$build" -j "$jobs" >&2

# The installer and the portable zip; the packaging script prints the installer's path last.
package=packaging/windows/package.sh
if [ ! -x "$package" ]; then
    echo "build-windows: $package is missing, so there is no installer" >&2
    exit 1
fi
installer=$("$package" "$build" "$build/packages" | tail -1)
if [ ! -f "$installer" ]; then
    echo "build-windows: $package named no installer that exists: '$installer'" >&2
    exit 1
fi
echo "$installer"

#!/usr/bin/env bash
# Builds what the Windows program needs from Debian's source packages with MinGW-w64: Qt (Core, Gui,
# Widgets, PrintSupport, Test; the windows platform and style plugins), zlib, HarfBuzz with its subsetter
# and GoogleTest. Each part is cached outside the clone under a key made of its source version and its
# options, so a second run takes seconds. Nothing prebuilt is downloaded: apt fetches the sources and
# verifies them against the archive's signed index; dpkg-source applies Debian's patch series.
# Prints the toolchain's folder (the CMake prefix path, one folder per part, ';'-separated) as its last line.
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
deps_install g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev \
    cmake ninja-build qt6-base-dev qt6-base-dev-tools zlib1g-dev libharfbuzz-dev libgtest-dev xz-utils \
    qt6-translations-l10n qt6-l10n-tools >&2

cache=${MARKRECKON_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/markreckon-windows}
jobs=${MARKRECKON_WINDOWS_JOBS:-$(nproc)}
mkdir -p "$cache/build"
# One builder at a time: a second run waits for the first and then finds its parts cached.
exec 9>"$cache/.lock"
flock 9
log() { echo "windows-toolchain: $*" >&2; }

# The same source as the host's binary package, so that the host tools (moc, rcc, uic) match Qt exactly.
host_version() { dpkg-query -W -f='${source:Version}' "$1"; }
declare -A version=(
    [qt6-base]=$(host_version qt6-base-dev)
    [zlib]=$(host_version zlib1g-dev)
    [harfbuzz]=$(host_version libharfbuzz-dev)
    [googletest]=$(host_version libgtest-dev)
    [qt6-translations]=$(host_version qt6-translations-l10n)
)

# Our own apt configuration: deb-src entries for the suite this system runs, the system's lists untouched.
apt_dir=$cache/apt
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Get::Only-Source=true)
# As root apt would hand the download to its own user, who cannot write into a cache in root's home.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
apt_ready=
apt_prepare() {
    [ -n "$apt_ready" ] && return 0
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $suite-security main
EOF
    apt-get "${apt_opts[@]}" -qq update >&2
    apt_ready=1
}

# Unpacks PACKAGE at its host version into the folder whose path it prints.
fetch_source() {
    local pkg=$1 ver=${version[$1]} dir=$cache/src/$1_${version[$1]}
    if [ ! -f "$dir/.unpacked" ]; then
        apt_prepare
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && apt-get "${apt_opts[@]}" -qq source "$pkg=$ver" >&2) ||
            { log "cannot fetch the source of $pkg $ver"; exit 1; }
        touch "$dir/.unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d -print -quit
}

toolchain_file=$cache/mingw-w64-x86_64.cmake
cat >"$toolchain_file.new" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${MARKRECKON_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmp -s "$toolchain_file.new" "$toolchain_file" && rm "$toolchain_file.new" || mv "$toolchain_file.new" "$toolchain_file"
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)

# build NAME CMAKE-OPTION...: configures, builds and installs one part unless its key is cached.
prefixes=()
build() {
    local name=$1; shift
    local key
    key=$(printf '%s\n' "$name" "${version[$name]}" "$compiler" "$@" "$(cat "$toolchain_file")" | sha256sum | cut -c1-16)
    local prefix=$cache/$name-$key
    if [ ! -f "$prefix/.done" ]; then
        local src
        src=$(fetch_source "$name")
        log "building $name ${version[$name]} (first run only; Qt takes about half an hour)"
        local bld=$cache/build/$name-$key
        rm -rf "$bld" "$prefix"
        local started=$SECONDS
        cmake -G Ninja -S "$src" -B "$bld" -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
            -DMARKRECKON_WINDOWS_PREFIXES="${prefixes[*]}" -DCMAKE_PREFIX_PATH="${prefixes[*]}" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$cache/build/$name-$key.log" 2>&1 ||
            { tail -40 "$cache/build/$name-$key.log" >&2; exit 1; }
        if [ "$name" = zlib ]; then
            # Debian's zlib source leaves out win32/, which the DLL's resource needs: the static library
            # is all the program links anyway.
            cmake --build "$bld" -j "$jobs" --target zlibstatic >>"$cache/build/$name-$key.log" 2>&1 ||
                { tail -40 "$cache/build/$name-$key.log" >&2; exit 1; }
            install -D -m644 "$bld/libzlibstatic.a" "$prefix/lib/libz.a"
            install -D -m644 -t "$prefix/include" "$src/zlib.h" "$bld/zconf.h"
        else
            cmake --build "$bld" -j "$jobs" >>"$cache/build/$name-$key.log" 2>&1 &&
                cmake --install "$bld" >>"$cache/build/$name-$key.log" 2>&1 ||
                { tail -40 "$cache/build/$name-$key.log" >&2; exit 1; }
        fi
        rm -rf "$bld"
        printf '%s\n' "${version[$name]}" "$@" >"$prefix/.done"
        log "$name built in $((SECONDS - started)) s"
    fi
    prefixes+=("$prefix")
}

build zlib -DBUILD_SHARED_LIBS=OFF
build harfbuzz -DBUILD_SHARED_LIBS=OFF -DHB_BUILD_SUBSET=ON -DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
build googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
build qt6-base -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_sql=OFF -DFEATURE_imageformat_jpeg=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_libpng=OFF -DFEATURE_system_doubleconversion=OFF

# Qt's German texts (its own buttons and dialogs), compiled from the same source as the host's
# qt6-translations-l10n: PREFIX/translations/qtbase_de.qm. A catalogue is the same on every system.
translations() {
    local name=qt6-translations catalogues=(qtbase_de) lrelease=/usr/lib/qt6/bin/lrelease
    local key
    key=$(printf '%s\n' "$name" "${version[$name]}" "$("$lrelease" -version)" "${catalogues[@]}" | sha256sum | cut -c1-16)
    local prefix=$cache/$name-$key
    if [ ! -f "$prefix/.done" ]; then
        local src c started=$SECONDS
        src=$(fetch_source "$name")
        log "building $name ${version[$name]}"
        rm -rf "$prefix" && mkdir -p "$prefix/translations"
        for c in "${catalogues[@]}"; do
            "$lrelease" -silent "$src/translations/$c.ts" -qm "$prefix/translations/$c.qm" >&2 ||
                { log "lrelease failed on $c.ts"; exit 1; }
        done
        printf '%s\n' "${version[$name]}" "${catalogues[@]}" >"$prefix/.done"
        log "$name built in $((SECONDS - started)) s"
    fi
    prefixes+=("$prefix")
}
translations

(IFS=';'; echo "${prefixes[*]}")

#!/usr/bin/env bash
# Packages the Windows build: a per-user NSIS installer and a portable zip, both holding exactly the
# libraries and Qt plugins the program loads. The libraries come from the import tables, followed
# through every library and plugin, and each one is loaded once under Wine before anything is built.
# Usage: package.sh BUILD_DIR OUT_DIR
# BUILD_DIR holds markreckon.exe and markreckon.com (in bin/ or at its top) and the CMake cache that
# names the toolchain's prefixes (or set MARKRECKON_WINDOWS_PREFIXES, ';'- or space-separated).
# Prints the installer's path as its last line of standard output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
log() { echo "package.sh: $*" >&2; }
fail() {
    log "$*"
    exit 1
}
[ $# -eq 2 ] || {
    echo "usage: package.sh BUILD_DIR OUT_DIR" >&2
    exit 2
}
# The NSIS script quotes these paths; a quote, dollar or backquote would change what it means.
no_special() {
    case $1 in *[\"\$\`]* | *$'\n'*) fail "the path '$1' holds a quote, a dollar sign, a backquote or a line break" ;; esac
}
no_special "$1"
no_special "$2"
build=$(cd "$1" 2>/dev/null && pwd) || fail "the build folder $1 does not exist"
no_special "$build"
mkdir -p "$2" || fail "cannot create the output folder $2"
out=$(cd "$2" && pwd)
no_special "$out"

for tool in x86_64-w64-mingw32-objdump x86_64-w64-mingw32-gcc-posix wine wineboot wineserver makensis zip; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

bin=
for d in "$build/bin" "$build"; do
    if [ -f "$d/markreckon.exe" ]; then
        bin=$d
        break
    fi
done
[ -n "$bin" ] || fail "no markreckon.exe in $build/bin or $build"
[ -f "$bin/markreckon.com" ] || fail "no markreckon.com beside $bin/markreckon.exe"

cache=$build/CMakeCache.txt
cache_value() {
    if [ -f "$cache" ]; then sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -1; fi
}
prefixes=${MARKRECKON_WINDOWS_PREFIXES:-$(cache_value MARKRECKON_WINDOWS_PREFIXES)}
[ -n "$prefixes" ] || prefixes=$(cache_value CMAKE_PREFIX_PATH)
IFS='; ' read -r -a prefix_list <<<"$prefixes"
qt=
for p in "${prefix_list[@]}"; do
    [ -f "$p/bin/Qt6Core.dll" ] && qt=$p
done
[ -n "$qt" ] || fail "no Qt for Windows (bin/Qt6Core.dll) among the prefixes '$prefixes'"

source_dir=$(cache_value CMAKE_HOME_DIRECTORY)
[ -f "$source_dir/CMakeLists.txt" ] || source_dir=$(cd "$here/../.." && pwd)
version=$(sed -nE 's/^project\([A-Za-z0-9_]+ +VERSION +([0-9]+(\.[0-9]+){0,3})[ )].*/\1/p' \
    "$source_dir/CMakeLists.txt" | head -1)
[ -n "$version" ] || fail "no project VERSION in $source_dir/CMakeLists.txt"
# Windows version resources have four numbers.
version4=$version
while [[ ! $version4 =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; do version4+=.0; done

# Where the program's libraries come from: the build itself, the toolchain's prefixes, the MinGW runtime.
gcc_dir=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name)")
search=("$bin")
for p in "${prefix_list[@]}"; do [ -d "$p/bin" ] && search+=("$p/bin"); done
for d in "$gcc_dir" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib; do
    [[ " ${search[*]} " == *" $d "* ]] || search+=("$d")
done

# Windows' own libraries: never shipped (the api-ms-win-*/ext-ms-win-* sets are matched below).
system_dlls=(advapi32.dll authz.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll d3d11.dll
    d3d12.dll d3d9.dll dnsapi.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll gdiplus.dll imm32.dll
    iphlpapi.dll kernel32.dll msimg32.dll msvcrt.dll mpr.dll netapi32.dll ntdll.dll ole32.dll oleacc.dll
    oleaut32.dll opengl32.dll rpcrt4.dll secur32.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll
    ucrtbase.dll user32.dll userenv.dll usp10.dll uxtheme.dll version.dll winmm.dll winspool.drv
    ws2_32.dll wtsapi32.dll)
declare -A is_system=()
for n in "${system_dlls[@]}"; do is_system[$n]=1; done
is_system_dll() {
    local lower=${1,,}
    [[ $lower == api-ms-win-* || $lower == ext-ms-win-* || -n ${is_system[$lower]:-} ]]
}

imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'
}

# The plugins the program needs: the window system and the native style. Printing is part of
# Qt6PrintSupport on Windows, and the program's icons are PNG there, which Qt reads itself.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)
# Qt's German texts as the toolchain compiled them from Debian's qt6-translations source.
qm=
for p in "${prefix_list[@]}"; do
    [ -f "$p/translations/qtbase_de.qm" ] && qm=$p/translations/qtbase_de.qm
done

stage=$out/MarkReckon-$version
rm -rf "$stage"
mkdir -p "$stage"
cp "$bin/markreckon.exe" "$bin/markreckon.com" "$stage/"
plugin_source() { # PLUGIN: its file in the first prefix that has it
    local p
    for p in "$qt" "${prefix_list[@]}"; do
        if [ -f "$p/plugins/$1" ]; then
            printf '%s' "$p/plugins/$1"
            return 0
        fi
    done
    return 1
}
for plugin in "${plugins[@]}"; do
    source_file=$(plugin_source "$plugin") || fail "Qt lacks the plugin $plugin (looked in ${prefix_list[*]})"
    install -D -m644 "$source_file" "$stage/plugins/$plugin"
done

# Follows the import tables from the program and the plugins through every library found.
declare -A taken=()
queue=("$stage/markreckon.exe" "$stage/markreckon.com")
for plugin in "${plugins[@]}"; do queue+=("$stage/plugins/$plugin"); done
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    file_imports=$(imports "$file") || fail "cannot read the import table of $file"
    [ -n "$file_imports" ] || fail "$file has no import table (not a Windows program or library?)"
    while IFS= read -r name; do
        [[ $name =~ ^[A-Za-z0-9._+-]+$ ]] || fail "$file imports a library with an unusable name '$name'"
        is_system_dll "$name" && continue
        [ -n "${taken[${name,,}]:-}" ] && continue
        found=
        for dir in "${search[@]}"; do
            found=$(find "$dir" -maxdepth 1 -type f -iname "$name" -print -quit 2>/dev/null)
            [ -n "$found" ] && break
        done
        [ -n "$found" ] || fail "$(basename "$file") needs $name, found neither in ${search[*]} nor among Windows' own libraries"
        taken[${name,,}]=$found
        cp "$found" "$stage/"
        queue+=("$stage/$(basename "$found")")
    done <<<"$file_imports"
done

if [ -n "$qm" ]; then
    install -D -m644 "$qm" "$stage/translations/qtbase_de.qm"
else
    fail "no translations/qtbase_de.qm among the prefixes '$prefixes' (scripts/windows-toolchain.sh builds it); the program loads Qt's German texts from it"
fi
# Plugins and translations in their own folders, found relative to the program wherever it lives.
printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$stage/qt.conf"
# Sample sheets, so that the program can be tried at once.
if [ -d "$source_dir/examples" ]; then
    mkdir -p "$stage/Beispiele"
    cp "$source_dir"/examples/* "$stage/Beispiele/"
fi
[ -f "$source_dir/packaging/copyright" ] && cp "$source_dir/packaging/copyright" "$stage/copyright.txt"

# Every library and plugin must load, found as the program finds them (its folder first).
work=$build/windows-package
mkdir -p "$work"
x86_64-w64-mingw32-gcc-posix -municode -O2 -Wall -Wextra -Werror -o "$work/loadcheck.exe" "$here/loadcheck.c" ||
    fail "cannot compile the load check"
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all HOME=$work/home
# No Mono or Gecko prompt, and nothing of this throwaway Windows reaches the desktop's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
# Time limits, so that a Wine that waits for something nobody answers cannot hold the build.
[ -f "$WINEPREFIX/system.reg" ] || timeout 300 wineboot -i >/dev/null 2>&1 || fail "cannot set up Wine in $WINEPREFIX"
dlls=()
while IFS= read -r f; do dlls+=("$(winpath "$f")"); done < <(find "$stage" -iname '*.dll' | sort)
log "checking that ${#dlls[@]} libraries and plugins load under Wine"
rc=0
result=$(timeout 300 wine "$work/loadcheck.exe" "$(winpath "$stage")" "${dlls[@]}" 2>/dev/null </dev/null | tr -d '\r') ||
    rc=$?
timeout 60 wineserver -w || true
grep '^FAIL' <<<"$result" >&2 || true
[ "$rc" -eq 0 ] || fail "not every library loads (status $rc)"
[ "$(grep -c '^ok ' <<<"$result")" -eq ${#dlls[@]} ] || fail "the load check did not report every library"

# The installer: its file list is generated so that the uninstaller removes exactly these files.
files_nsh=$work/files.nsh
unfiles_nsh=$work/unfiles.nsh
: >"$files_nsh"
: >"$unfiles_nsh"
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) >"$work/files.txt"
while IFS= read -r rel; do
    [[ $rel =~ ^[A-Za-z0-9._+/-]+$ ]] || fail "the package file name '$rel' is not plain"
done <"$work/files.txt"
last_dir=-
while IFS= read -r rel; do
    dir=$(dirname "$rel")
    win_dir=${dir//\//\\}
    if [ "$dir" != "$last_dir" ]; then
        if [ "$dir" = . ]; then echo "SetOutPath \"\$INSTDIR\""; else echo "SetOutPath \"\$INSTDIR\\$win_dir\""; fi
        last_dir=$dir
    fi
    echo "File \"$stage/$rel\""
done <"$work/files.txt" >"$files_nsh"
while IFS= read -r rel; do echo "Delete \"\$INSTDIR\\${rel//\//\\}\""; done <"$work/files.txt" >"$unfiles_nsh"
# Folders deepest first; RMDir without /r leaves a folder that still holds something of the user's.
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | awk -F/ '{ print NF "\t" $0 }' | sort -rn | cut -f2) |
    while IFS= read -r rel; do echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""; done >>"$unfiles_nsh"

installer=$out/MarkReckon-$version-setup.exe
size_kb=$(du -sk "$stage" | cut -f1)
rm -f "$installer"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$version4" -DSIZE_KB="$size_kb" \
    -DFILES_NSH="$files_nsh" -DUNFILES_NSH="$unfiles_nsh" -DOUTFILE="$installer" \
    "$here/markreckon.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log" >&2
    fail "makensis failed"
}
[ -f "$installer" ] || fail "makensis wrote no $installer"

zipfile=$out/MarkReckon-$version-portable.zip
rm -f "$zipfile"
(cd "$out" && zip -q -r -X "$zipfile" "MarkReckon-$version") || fail "cannot write $zipfile"
log "portable zip: $zipfile"
echo "$installer"

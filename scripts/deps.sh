#!/usr/bin/env bash
# Installs the Debian packages that are missing; sourced by run.sh and test.sh.
# Usage: deps_install PACKAGE...
deps_install() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "MarkReckon: these packages are missing and there is no apt-get to install them:" >&2
        echo "  ${missing[*]}" >&2
        echo "Install them with your system's package manager and run this command again." >&2
        exit 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
            echo "MarkReckon: missing packages (${missing[*]}) need root, and sudo is not available." >&2
            exit 1
        fi
    fi
    echo "MarkReckon: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq || true
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Packages the program needs to build and run.
DEPS_BUILD=(g++ cmake ninja-build pkg-config qt6-base-dev zlib1g-dev libharfbuzz-dev libfontconfig-dev libqt6svg6 libxcb1-dev qt6-translations-l10n fonts-liberation)
# Extra packages for the test command.
DEPS_TEST=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils locales desktop-file-utils appstream dpkg-dev file
           lintian shared-mime-info clang-format cups-daemon cups-client bash-completion python3
           qpdf opentype-sanitizer fonts-dejavu-core fonts-cantarell fonts-urw-base35 fonts-wqy-microhei
           fonts-inter-variable)

# The Windows part of the test command: the MinGW-w64 compilers, the tools that build Qt and the rest
# from Debian's sources, Wine and a display for the tests, NSIS and zip for the packages.
DEPS_WINDOWS=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev xz-utils qt6-l10n-tools
              qt6-base-dev qt6-base-dev-tools libqt6svg6 wine wine64 xvfb xauth nsis zip unzip python3)

# The tests prove that numbers keep their point under a German locale.
deps_german_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if [ -f /etc/locale.gen ]; then
        "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        "${sudo[@]}" locale-gen >/dev/null
    fi
}

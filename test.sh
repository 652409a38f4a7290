#!/usr/bin/env bash
# Builds with warnings as errors, ASan and UBSan, runs every test; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
deps_install "${DEPS_BUILD[@]}" "${DEPS_TEST[@]}"
deps_german_locale

# Every tracked C++ source is formatted as .clang-format says.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
build=build/test
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DMARKRECKON_WERROR=ON -DMARKRECKON_SANITIZE=ON >/dev/null
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The Debian package: metadata, contents, and the unpacked program running.
./scripts/check-package.sh

# Every parser of outside bytes gets a short fuzzing run when clang is present.
if command -v clang++ >/dev/null 2>&1 && [ -d fuzz ]; then
    fbuild=build/fuzz
    [ -f "$fbuild/build.ninja" ] || CC=clang CXX=clang++ cmake -S . -B "$fbuild" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DMARKRECKON_FUZZ=ON >/dev/null
    cmake --build "$fbuild" --target markreckon_fuzzers
    ./fuzz/run_all.sh "$fbuild/fuzz"
fi

# The Windows program: cross-built with MinGW-w64 against the toolchain (built from Debian's sources
# on the first run, then cached), packaged, and its tests run under Wine. MARKRECKON_SKIP_WINDOWS=1
# leaves it out on a contributor's machine; CI never sets it.
if [ -n "${MARKRECKON_SKIP_WINDOWS:-}" ] && [ "${MARKRECKON_SKIP_WINDOWS}" != 0 ]; then
    echo "Windows part SKIPPED (MARKRECKON_SKIP_WINDOWS is set)"
    echo "All Linux tests passed; the Windows part was not built and its tests did not run."
    exit 0
fi
windows_start=$SECONDS
deps_install "${DEPS_WINDOWS[@]}"
installer=$(scripts/build-windows.sh)
echo "Windows installer: $installer"
tests/windows/run-tests.sh build/windows
# The packages under Wine against the Linux program (the package check's Release build): outputs,
# installer, association, uninstall.
packages_checked=
if [ -x tests/windows-e2e/run.sh ]; then
    tests/windows-e2e/run.sh build/release/bin/markreckon build/windows "$installer"
    packages_checked=1
else
    echo "The packages' end-to-end checks under Wine are missing (tests/windows-e2e/run.sh)."
fi
echo "Windows part: $((SECONDS - windows_start)) s"
if [ -n "$packages_checked" ]; then
    echo "All tests passed, the Windows tests and package checks under Wine included."
else
    echo "All tests passed, the Windows tests under Wine included; the packages were not checked under Wine."
fi

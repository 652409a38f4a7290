#!/usr/bin/env bash
# Builds MarkReckon (Release) and starts it: ./run.sh [FILE.mrk]
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
deps_install "${DEPS_BUILD[@]}"
build=build/release
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target markreckon
exec "$build/bin/markreckon" "$@"

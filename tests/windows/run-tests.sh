#!/usr/bin/env bash
# run-tests.sh [BUILD_DIR [CTEST_ARGUMENT...]]: runs the tests of the Windows build (build/windows)
# under Wine, on an X display of their own, and counts them. Fails when a test fails, when a test
# program cannot list its tests, or when no test passed; a skipped test never counts as passed and is
# listed by name.
#   MARKRECKON_WINDOWS_TEST_JOBS   tests at a time (all cores)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" != --on-display ]; then
    build=$(cd "${1:-$here/build/windows}" && pwd)
    [ $# -gt 0 ] && shift
    [ -f "$build/wine-settings.sh" ] || { echo "run-tests: $build is no Windows build with Wine" >&2; exit 1; }
    # xvfb-run picks a free display and lets only this run's programs in (an X authority cookie).
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --on-display "$build" "$@"
fi
build=$2
shift 2
settings=$build/wine-settings.sh
# shellcheck source=/dev/null
. "$settings"
export WINEPREFIX=$MARKRECKON_WINEPREFIX WINEDEBUG=-all
# The prefix is made before the tests start; one Wine server serves the whole run.
"$here/tests/windows/wine-run.sh" "$settings" cmd /c exit 0
"$(dirname "$MARKRECKON_WINE")/wineserver" -p 2>/dev/null || true
trap '"$(dirname "$MARKRECKON_WINE")/wineserver" -k 2>/dev/null || true' EXIT

junit=$build/Testing/windows-tests.xml
log=$build/Testing/windows-tests.log
mkdir -p "$build/Testing"
rm -f "$junit"
status=0
ctest --test-dir "$build" -j "${MARKRECKON_WINDOWS_TEST_JOBS:-$(nproc)}" --timeout 300 --output-on-failure \
    --output-junit "$junit" "$@" 2>&1 | tee "$log" || status=$?
# A test program that cannot list its tests under Wine leaves its tests out of the count.
if grep -q "Error running test executable" "$log"; then
    echo "run-tests: a test program could not list its tests under Wine (see above)" >&2
    status=1
fi
[ -f "$junit" ] || { echo "run-tests: ctest wrote no results" >&2; exit 1; }
# Under Wine on a loaded machine a test process now and then ends before its program has run (no
# output at all). The failed ones run once more, one at a time; each that passes only then is named.
again=
if [ "$status" -ne 0 ] && ! grep -q "Error running test executable" "$log"; then
    again=$build/Testing/windows-tests-again.xml
    rm -f "$again"
    echo "run-tests: the failed tests once more, one at a time"
    ctest --test-dir "$build" --rerun-failed --timeout 300 --output-on-failure --output-junit "$again" \
        2>&1 | tee -a "$log" && status=0 || status=$?
fi
python3 - "$junit" ${again:+"$again"} <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

def results(path):
    out = {}
    for case in ET.parse(path).getroot().iter("testcase"):
        name, status = case.get("name"), case.get("status")
        skip = case.find("skipped")
        if case.find("failure") is not None or case.find("error") is not None or status == "fail":
            out[name] = "failed"
        elif skip is not None and "Unable to find executable" in (skip.get("message") or ""):
            out[name] = "not built"
        elif skip is not None or status in ("notrun", "disabled"):
            out[name] = "skipped"
        elif status == "run":
            out[name] = "passed"
        else:
            out[name] = f"status {status}"
    return out

first = results(sys.argv[1])
second = results(sys.argv[2]) if len(sys.argv) > 2 else {}
passed, failed, skipped, again = [], [], [], []
for name, result in first.items():
    if result != "passed" and result != "skipped" and name in second:
        if second[name] == "passed":
            again.append(name)
            passed.append(name)
            continue
        result = second[name]
    if result == "passed":
        passed.append(name)
    elif result == "skipped":
        skipped.append(name)
    else:
        failed.append(name if result == "failed" else f"{name} ({result})")
print(f"Windows tests under Wine: {len(passed)} passed, {len(failed)} failed, {len(skipped)} skipped")
for name in again:
    print(f"  passed only on the second run: {name}")
for name in skipped:
    print(f"  skipped: {name}")
for name in failed:
    print(f"  FAILED: {name}")
sys.exit(1 if failed or not passed else 0)
PY
exit $status

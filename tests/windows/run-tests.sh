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
python3 - "$junit" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

passed, failed, skipped = [], [], []
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    name, status = case.get("name"), case.get("status")
    skip = case.find("skipped")
    if case.find("failure") is not None or case.find("error") is not None or status == "fail":
        failed.append(name)
    elif skip is not None and "Unable to find executable" in (skip.get("message") or ""):
        failed.append(f"{name} (not built)")
    elif case.find("skipped") is not None or status in ("notrun", "disabled"):
        skipped.append(name)
    elif status == "run":
        passed.append(name)
    else:
        failed.append(f"{name} (status {status})")
print(f"Windows tests under Wine: {len(passed)} passed, {len(failed)} failed, {len(skipped)} skipped")
for name in skipped:
    print(f"  skipped: {name}")
for name in failed:
    print(f"  FAILED: {name}")
sys.exit(1 if failed or not passed else 0)
PY
exit $status

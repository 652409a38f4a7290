#!/usr/bin/env bash
# --score of 10,000 answer text files against the sample HTML key, next to `cat` reading the same
# files in the same run; rounds interleaved in shuffled order. Also the peak memory for 1,000 and
# for 10,000 files, to show that it does not grow with the number of files.
#   ./bench/cli/run_score_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build/bench-release}
rounds=${2:-15}
[ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j 6 --target markreckon >/dev/null
app=$build/app/markreckon
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program gets a home of its own, never the user's settings.
mkdir -p "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset DISPLAY WAYLAND_DISPLAY
python3 - "$app" "$src/examples/loesungen.htm" "$work" "$rounds" <<'PY'
import os, random, resource, statistics, subprocess, sys, time
app, key, work, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
rng = random.Random(12)
files = []
os.makedirs(os.path.join(work, "ans"))
for i in range(10000):
    n = rng.choice([108, 160, 255, 320])
    path = os.path.join(work, "ans", f"a{i:05d}.txt")
    with open(path, "w") as f:
        f.write("".join(f"{q + 1}. {rng.choice('ABCDE')}\n" for q in range(n)))
    files.append(path)

def run(argv):
    """Wall time and peak memory (KiB) of one run, its output through a pipe."""
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = p.communicate()
    t = time.perf_counter() - t0
    if p.returncode != 0:
        sys.exit(f"{argv[0]} failed ({p.returncode}): {err.decode()[:300]}")
    return t, out

def peak_kib(argv):
    # Through GNU time: a child forked from this script would count the script's own pages.
    p = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, check=True)
    return int(p.stderr.decode().split()[-1])

commands = {
    "cat": ["/bin/cat"] + files,
    "score": [app, "--score", key] + files,
}
run(commands["cat"])  # into the page cache before anything is timed
rows = run(commands["score"])[1].count(b"\n")
assert rows == 10001, rows
times = {name: [] for name in commands}
for _ in range(rounds):
    order = list(commands)
    rng.shuffle(order)
    for name in order:
        times[name].append(run(commands[name])[0])
mean = {k: statistics.mean(v) for k, v in times.items()}
low = {k: min(v) for k, v in times.items()}
print(f"--score of 10,000 answer files ÷ cat of the same files, {rounds} interleaved rounds (goal ≤ 3×)")
for k in commands:
    print(f"  {k:<6} mean {mean[k] * 1000:7.1f} ms   min {low[k] * 1000:7.1f} ms")
print(f"  ratio of means {mean['score'] / mean['cat']:.2f}×   ratio of minimums {low['score'] / low['cat']:.2f}×")
if not os.path.exists("/usr/bin/time"):
    sys.exit("peak memory: /usr/bin/time (package time) is not installed")
small = peak_kib([app, "--score", key] + files[:1000])
big = peak_kib([app, "--score", key] + files)
same = peak_kib([app, "--score", key] + [files[0]] * 10000)
print(f"peak memory: 1,000 files {small} KiB, 10,000 files {big} KiB, one file named 10,000 times {same} KiB")
print(f"  the difference is the argument list itself: {(big - small) * 1024 / 9000:.0f} bytes per extra file name")
PY

#!/usr/bin/env bash
# bench/dos.sh OTHER.EXE: times the DOS build in DOSBox against OTHER.EXE,
# another build of TOLVANER.EXE, at a fixed cycle count, on the core that
# emulates one instruction at a time, so that emulated time counts what
# each runs, on logs of 1 and 5 MB. The two alternate and each pair gives
# a ratio, this build's time over the other's; every figure is the
# minimum, median and maximum of the runs (RUNS, default 5). It needs
# DOSBox and the DOS toolchain (clang++ and GNU ld), and builds in
# build-bench/dos, its logs kept in build-bench/bench-data.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dosbox >/dev/null || { echo "bench/dos.sh needs dosbox" >&2; exit 1; }
[ -f "${1:-}" ] || { echo "usage: bench/dos.sh OTHER.EXE, another build of TOLVANER.EXE to time against" >&2; exit 2; }
other=$(realpath "$1")
runs=${RUNS:-5}
build=build-bench
data=$build/bench-data
export TOLVANER_DOSBOX_CYCLES=${TOLVANER_DOSBOX_CYCLES:-fixed 100000}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j --target tolvaner generate_log >/dev/null
# Made afresh: a toolchain's flags are read only when a build is first
# configured.
rm -rf "$build/dos"
cmake -S . -B "$build/dos" --toolchain cmake/dos.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/dos" -j --target tolvaner >/dev/null
exe=$(realpath "$build/dos/TOLVANER.EXE")
mkdir -p "$data/dos"
for size in 1 5; do
	[ -s "$data/dos/LOG$size.EXP" ] || "$build/bench/generate_log" "${size}000000" >"$data/dos/LOG$size.EXP"
done
launcher=$PWD/dos/run-in-dosbox

source bench/lib.sh
# The report must be the Linux build's, or its time means nothing.
run() {
	(cd "$data/dos" && "$launcher" "$1" "LOG$2" >OUT.PRN)
	cmp -s "$data/dos/OUT.PRN" <("$build/tolvaner" "$data/dos/LOG$2.EXP") || { echo "$1: wrong report" >&2; exit 1; }
}

echo "TOLVANER.EXE: $(stat -c %s "$exe") bytes; the other: $(stat -c %s "$other") bytes"
echo "$runs runs each at cycles=$TOLVANER_DOSBOX_CYCLES; each figure is min, median, max."
printf '%-36s %-26s | %-26s | %s\n' "" "this build" "the other" "ratio"
this_build() { run "$exe" "$size"; }
other_build() { run "$other" "$size"; }
for size in 1 5; do
	measure_pair "$size MB log" this_build other_build 1000000000 s
done
rm -f "$data/dos/OUT.PRN" "$data"/*.times

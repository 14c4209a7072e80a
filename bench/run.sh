#!/usr/bin/env bash
# Measures tolvaner against cat writing the very bytes of its report: wall
# time on a 200 MB log into a file, into a file on tmpfs and into a pipe,
# start-up on a 7-line log, peak memory on 40 MB and 200 MB logs, and
# instructions per test under callgrind, the web page's module's too.
# Prints the minimum, median and maximum of every figure; it never fails
# on a slow machine. It builds in build-bench/, a folder of its own, and
# keeps the generated logs in build-bench/bench-data between runs; the
# report copies are deleted when it ends.
#
# bash bench/run.sh OTHER: also times this build against OTHER, another
# build of tolvaner (an earlier commit's, say), the two alternating on the
# 200 MB log, each pair a ratio of this build's time over the other's.
#
# OTHER_WEB=TREE: also holds this web page and its module to another
# checkout's, TREE, whose web build is TREE/build-web: the module under
# node and the page in each engine, the two alternating, PAGE_RUNS times
# each (default 3), each pair a ratio of this one's figure over the other's.
set -euo pipefail
other=${1:+$(realpath "$1")}
other_web=${OTHER_WEB:+$(realpath "$OTHER_WEB")}
cd "$(dirname "$0")/.."

# GNU time measures the peak memory, valgrind counts the instructions.
missing=()
[ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1 || missing+=("GNU time (/usr/bin/time; Debian: time)")
command -v valgrind >/dev/null || missing+=("valgrind")
if [ ${#missing[@]} -gt 0 ]; then
	printf 'bench/run.sh needs %s\n' "${missing[@]}" >&2
	exit 1
fi

runs=${RUNS:-5}
page_runs=${PAGE_RUNS:-3}
startup_runs=${STARTUP_RUNS:-300}
build=build-bench
data=$build/bench-data
shm=/dev/shm/tolvaner-bench-$$
[ -d /dev/shm ] && [ -w /dev/shm ] || shm=$data/shm

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j --target tolvaner generate_log >/dev/null
mkdir -p "$data" "$shm"
trap 'rm -rf "$shm" "$data"/*.prn "$data"/*.times "$data"/callgrind.out "$data"/cachegrind.out' EXIT
for size in 5 40 50 200; do
	[ -s "$data/log$size.exp" ] || "$build/bench/generate_log" "${size}000000" >"$data/log$size.exp"
done
head -n 7 "$data/log200.exp" >"$data/log7.exp"
# The tests of the 5 MB log, which the counts of instructions are of.
tests5=$(grep -c '^T' "$data/log5.exp")
"$build/tolvaner" "$data/log200" >"$data/report200.prn"
"$build/tolvaner" "$data/log7" >"$data/report7.prn"
cp "$data/report200.prn" "$shm/report200.prn"

source bench/lib.sh

report_to_file() { "$build/tolvaner" "$data/log200" >"$data/out.prn"; }
cat_to_file() { cat "$data/report200.prn" >"$data/out.prn"; }
report_to_tmpfs() { "$build/tolvaner" "$data/log200" >"$shm/out.prn"; }
cat_to_tmpfs() { cat "$shm/report200.prn" >"$shm/out.prn"; }
report_to_pipe() { "$build/tolvaner" "$data/log200" | cat >/dev/null; }
cat_to_pipe() { cat "$data/report200.prn" | cat >/dev/null; }
report_startup() {
	local i
	for ((i = 0; i < startup_runs; i++)); do "$build/tolvaner" "$data/log7" >/dev/null; done
}
cat_startup() {
	local i
	for ((i = 0; i < startup_runs; i++)); do cat "$data/report7.prn" >/dev/null; done
}

# Peak resident set in KiB, min, median and max over the runs.
peak_kib() {
	local i
	for ((i = 0; i < runs; i++)); do
		/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
	done | spread
}

tests200=$(grep -c '^T' "$data/log200.exp")
echo "log: $(stat -c %s "$data/log200.exp") bytes, $tests200 tests; report: $(stat -c %s "$data/report200.prn") bytes"
echo "$runs runs of each command, alternating with cat; each figure is min, median, max."
echo "A ratio is tolvaner's time over cat's in the same pair of runs: 1.00x is the speed of writing the report."
printf '%-36s %-26s | %-26s | %s\n' "" "tolvaner" "cat of the same report" "ratio"
measure_pair "200 MB log, report into a file" report_to_file cat_to_file 1000000000 s
measure_pair "200 MB log, report into tmpfs" report_to_tmpfs cat_to_tmpfs 1000000000 s
measure_pair "200 MB log, report into a pipe" report_to_pipe cat_to_pipe 1000000000 s
# On a 7-line log both commands are all start-up: exec, the dynamic loader
# and the C library's start. cat does a little more of that than tolvaner
# (its locale, a larger buffer), so this ratio can be below 1.
measure_pair "7-line log, one run" report_startup cat_startup $((startup_runs * 1000000)) ms
rm -f "$data/out.prn" "$shm/out.prn"

if [ -n "$other" ]; then
	"$other" "$data/log200" | cmp -s - "$data/report200.prn" || echo "$other: its report differs from this build's"
	other_to_file() { "$other" "$data/log200" >"$data/out.prn"; }
	other_to_tmpfs() { "$other" "$data/log200" >"$shm/out.prn"; }
	other_to_pipe() { "$other" "$data/log200" | cat >/dev/null; }
	printf '%-36s %-26s | %-26s | %s\n' "" "tolvaner" "$other" "ratio"
	measure_pair "200 MB log, report into a file" report_to_file other_to_file 1000000000 s
	measure_pair "200 MB log, report into tmpfs" report_to_tmpfs other_to_tmpfs 1000000000 s
	measure_pair "200 MB log, report into a pipe" report_to_pipe other_to_pipe 1000000000 s
	rm -f "$data/out.prn" "$shm/out.prn"
fi

read -r m40_min m40_med m40_max < <(peak_kib "$build/tolvaner" "$data/log40")
read -r m200_min m200_med m200_max < <(peak_kib "$build/tolvaner" "$data/log200")
read -r mcat_min mcat_med mcat_max < <(peak_kib cat "$data/log200.exp")
echo "peak memory, KiB (min, median, max): tolvaner $m40_min $m40_med $m40_max on 40 MB," \
	"$m200_min $m200_med $m200_max on 200 MB; cat $mcat_min $mcat_med $mcat_max on 200 MB"

# The web page's module, under node with the page's own runtime (V8, as
# in Chromium), against this build on the same log, both into tmpfs; then
# the page itself in Debian's chromium on that log, for its memory.
if command -v node >/dev/null && command -v wasm-ld >/dev/null && command -v clang++ >/dev/null &&
	command -v llvm-ar >/dev/null && command -v wasm-opt >/dev/null && command -v esbuild >/dev/null; then
	# Made afresh: a toolchain's flags are read only when a build is first
	# configured.
	rm -rf "$build/web"
	cmake -S . -B "$build/web" --toolchain cmake/web.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	cmake --build "$build/web" -j --target tolvaner_html >/dev/null
	module_to_tmpfs() { node web/node/run-in-node.js "$build/web/tolvaner.wasm" "$data/log200.exp" >"$shm/out.prn"; }
	module_to_tmpfs
	cmp -s "$shm/out.prn" "$shm/report200.prn" || echo "the module's report differs from tolvaner's"
	# Into /dev/null, the module's own time and node's start, with no
	# writes to hide it: seven pairs.
	module_to_null() { node web/node/run-in-node.js "$build/web/tolvaner.wasm" "$data/log200.exp" >/dev/null; }
	report_to_null() { "$build/tolvaner" "$data/log200" >/dev/null; }
	printf '%-36s %-26s | %-26s | %s\n' "" "the page's module, node" "tolvaner" "ratio"
	measure_pair "200 MB log, report into tmpfs" module_to_tmpfs report_to_tmpfs 1000000000 s
	runs=7 measure_pair "200 MB log, report into /dev/null" module_to_null report_to_null 1000000000 s
	# The module's own work against the program's: each one's run on the
	# 200 MB log less its run on a log of one test, in the same round, so
	# that node's start and the module's compile are taken out, as the
	# program's start is.
	awk '{ print } /^T/ { exit }' "$data/log200.exp" >"$data/log1.exp"
	module_one() { node web/node/run-in-node.js "$build/web/tolvaner.wasm" "$data/log1.exp" >/dev/null; }
	report_one() { "$build/tolvaner" "$data/log1" >/dev/null; }
	: >"$data/module.times" >"$data/native.times"
	for ((i = 0; i < 7; i++)); do
		module_all=$(nanoseconds module_to_null) module_start=$(nanoseconds module_one)
		native_all=$(nanoseconds report_to_null) native_start=$(nanoseconds report_one)
		awk -v a="$module_all" -v b="$module_start" 'BEGIN { printf "%.3f\n", (a - b) / 1e9 }' >>"$data/module.times"
		awk -v a="$native_all" -v b="$native_start" 'BEGIN { printf "%.3f\n", (a - b) / 1e9 }' >>"$data/native.times"
	done
	pair_row "200 MB log less a log of one test" s "$data/module.times" "$data/native.times"
	echo "the module's own instructions (callgrind, V8's optimising tier, 5 MB log) per test:" \
		"$(module_instructions "$build/web/tolvaner.wasm" "$data/log5.exp" "$tests5")"
	if [ -n "$other_web" ]; then
		# The node runner is in web/node/, or in web/ in a tree from before
		# the web build had a folder for each of its programs.
		other_runner=$other_web/web/node/run-in-node.js
		[ -f "$other_runner" ] || other_runner=$other_web/web/run-in-node.js
		other_module_to_tmpfs() {
			node "$other_runner" "$other_web/build-web/tolvaner.wasm" "$data/log200.exp" >"$shm/out.prn"
		}
		echo "OTHER_WEB's module's own instructions per test:" \
			"$(module_instructions "$other_web/build-web/tolvaner.wasm" "$data/log5.exp" "$tests5" "$other_runner")"
		printf '%-36s %-26s | %-26s | %s\n' "" "the page's module, node" "OTHER_WEB's" "ratio"
		measure_pair "200 MB log, report into tmpfs" module_to_tmpfs other_module_to_tmpfs 1000000000 s
	fi
	rm -f "$shm/out.prn"
	# The page from disk in each engine: its time on a 200 MB log and on 20
	# logs of 50 MB at once, each beside the program's on the same logs
	# into /dev/null, the browser's peak memory over idle, and the longest
	# wait of a 10 ms timer meanwhile; then, with OTHER_WEB, the same and
	# a 50 MB log and a report of 25,000 tests shown, beside the other
	# page.
	mkdir -p "$data/twenty"
	for n in $(seq -w 1 20); do ln -f "$data/log50.exp" "$data/twenty/log$n.exp"; done
	awk 'BEGIN { printf "H twenty-five thousand tests\r\n"
		for (t = 1; t <= 25000; t++) printf "T %2d 0000 %04d\r\n", t % 100, (t * 37) % 9999 }' >"$data/tests25000.exp"
	for engine in chromium firefox webkit; do
		case $engine in
		chromium) needs=chromium launch= ;;
		firefox) needs=firefox-esr launch= ;;
		webkit) needs=WebKitWebDriver launch="xvfb-run -a" ;;
		esac
		if ! command -v "$needs" >/dev/null || [ ! -d web/node_modules/puppeteer-core ] ||
			{ [ -n "$launch" ] && ! command -v xvfb-run >/dev/null; }; then
			echo "the page in $engine: skipped (needs $needs${launch:+ and xvfb-run} and, in web/, npm ci)"
			continue
		fi
		page_against_native "$engine" "$launch"
		[ -z "$other_web" ] || page_pairs "$engine" "$launch"
	done
	rm -f "$shm/out.prn"
else
	echo "the page's module: skipped (needs node, clang++, wasm-ld, llvm-ar, wasm-opt and esbuild)"
fi

# Instructions do not drift with the machine's load, unlike seconds.
instructions=$(valgrind --tool=callgrind --callgrind-out-file="$data/callgrind.out" "$build/tolvaner" "$data/log5" \
	2>&1 >/dev/null | awk '/Collected/ { print $NF }')
echo "instructions (callgrind, 5 MB log of $tests5 tests): $instructions," \
	"$(awk -v i="$instructions" -v t="$tests5" 'BEGIN { printf "%.0f", i / t }') per test"
# Split between the rows' loop over the recorder's own lines
# (take_recorder_lines), which decodes them and lays their rows down, and
# the general reader (read_record and read_line) that takes every other
# line, each function's own instructions, so that a change shows which
# part it moved. awk reads to the end: leaving at the first match would
# kill callgrind_annotate with SIGPIPE, which pipefail turns into the
# bench's failure.
own_instructions() {
	callgrind_annotate --inclusive=no "$data/callgrind.out" 2>/dev/null |
		awk -v f="$1" '!found && index($0, ":" f "(") { gsub(",", "", $1); print $1; found = 1 }'
}
per_test() { awk -v i="$1" -v t="$tests5" 'BEGIN { printf "%.1f", i / t }'; }
instructions_of() {
	local count
	count=$(own_instructions "$1")
	echo "${count:-0}"
}
loop_part=$(instructions_of take_recorder_lines)
general_part=$(($(instructions_of read_record) + $(instructions_of read_line)))
echo "of which the recorder's lines and their rows (take_recorder_lines) $(per_test "$loop_part") per test," \
	"the general reader (read_record, read_line) $(per_test "$general_part")"

# Mispredicted conditional branches, as cachegrind's model of a branch
# predictor counts them, a test: in all, and in the rows' loop. A branch
# on whether a test took a minute is as good as random, so the loop shows
# one that the compiler put back.
valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes --cachegrind-out-file="$data/cachegrind.out" \
	"$build/tolvaner" "$data/log5" >/dev/null 2>&1
own_misses() {
	cg_annotate --show=Bcm "$data/cachegrind.out" 2>/dev/null |
		awk -v f="$1" '!found && (f == "" ? /PROGRAM TOTALS/ : index($0, ":" f "(")) { gsub(",", "", $1); print $1; found = 1 }'
}
misses_per_test() { awk -v i="$1" -v t="$tests5" 'BEGIN { printf "%.2f", i / t }'; }
echo "mispredicted branches (cachegrind) per test: $(misses_per_test "$(own_misses "")")," \
	"in the recorder's lines and their rows $(misses_per_test "$(own_misses take_recorder_lines)")"

#!/usr/bin/env bash
# Measures tolvaner against cat writing the very bytes of its report: wall
# time on a 200 MB log, peak memory on 40 MB and 200 MB logs, and start-up
# on a 7-line log. Prints medians and ratios; it never fails on a slow
# machine. The generated logs are kept in build/bench-data between runs.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-5}
startup_runs=${STARTUP_RUNS:-300}
data=build/bench-data

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j --target tolvaner generate_log >/dev/null
mkdir -p "$data"
for size in 40 200; do
	[ -s "$data/log$size.exp" ] || build/bench/generate_log "${size}000000" >"$data/log$size.exp"
done
head -n 7 "$data/log200.exp" >"$data/log7.exp"
build/tolvaner "$data/log200" >"$data/report200.prn"
build/tolvaner "$data/log7" >"$data/report7.prn"

# Seconds that the command line "$@" takes, to three decimals.
seconds() {
	local start end
	start=$(date +%s%N)
	"$@"
	end=$(date +%s%N)
	awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median() {
	sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
	awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", a / b }'
}

report_to_file() { build/tolvaner "$data/log200" >"$data/out.prn"; }
cat_to_file() { cat "$data/report200.prn" >"$data/out.prn"; }
report_to_pipe() { build/tolvaner "$data/log200" | cat >/dev/null; }
cat_to_pipe() { cat "$data/report200.prn" | cat >/dev/null; }
report_startup() { for ((i = 0; i < startup_runs; i++)); do build/tolvaner "$data/log7" >/dev/null; done; }
cat_startup() { for ((i = 0; i < startup_runs; i++)); do cat "$data/report7.prn" >/dev/null; done; }

# The two commands of a pair alternate, so that a slow spell of the
# machine falls on both.
measure_pair() {
	local a=$1 b=$2 i
	: >"$data/$a.times"
	: >"$data/$b.times"
	for ((i = 0; i < runs; i++)); do
		seconds "$a" >>"$data/$a.times"
		seconds "$b" >>"$data/$b.times"
	done
	median <"$data/$a.times" >"$data/$a.median"
	median <"$data/$b.times" >"$data/$b.median"
}

# The peak resident set of a run varies by tens of KiB from run to run,
# whatever the log, so the median of several runs is given.
peak_kib() {
	local i
	for ((i = 0; i < runs; i++)); do
		/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
	done | median
}

measure_pair report_to_file cat_to_file
measure_pair report_to_pipe cat_to_pipe
measure_pair report_startup cat_startup

report_bytes=$(stat -c %s "$data/report200.prn")
echo "log: $(stat -c %s "$data/log200.exp") bytes, report: $report_bytes bytes, $runs runs each, medians"
printf '%-34s %9s %9s %7s\n' "" tolvaner cat ratio
for pair in to_file to_pipe; do
	r=$(cat "$data/report_$pair.median")
	c=$(cat "$data/cat_$pair.median")
	printf '%-34s %8ss %8ss %6sx\n' "200 MB log, report ${pair/_/ a }" "$r" "$c" "$(ratio "$r" "$c")"
done
r=$(cat "$data/report_startup.median")
c=$(cat "$data/cat_startup.median")
per_run() {
	awk -v total="$1" -v n="$startup_runs" 'BEGIN { printf "%.3f\n", total * 1000 / n }'
}
printf '%-34s %7sms %7sms %6sx\n' "7-line log, one run" "$(per_run "$r")" "$(per_run "$c")" "$(ratio "$r" "$c")"

m40=$(peak_kib build/tolvaner "$data/log40")
m200=$(peak_kib build/tolvaner "$data/log200")
mcat=$(peak_kib cat "$data/log200.exp")
echo "peak memory: tolvaner ${m40} KiB on 40 MB, ${m200} KiB on 200 MB; cat ${mcat} KiB on 200 MB"

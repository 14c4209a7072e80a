# What the bench's scripts share: sourced by run.sh and dos.sh.

# Nanoseconds that the command line "$@" takes.
nanoseconds() {
	local start end
	start=$(date +%s%N)
	"$@"
	end=$(date +%s%N)
	echo $((end - start))
}

# The minimum, median and maximum of the numbers on standard input.
spread() {
	sort -g | awk '{ v[NR] = $1 }
		END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m, v[NR] }'
}

# measure_pair LABEL A B DIVISOR UNIT: the commands A and B, each a
# function of the caller's, run runs times, alternating, so that a slow
# spell of the machine falls on both; each pair also gives one ratio, A's
# time over B's. Prints a row: the label, then min, median and max of A's
# time, of B's time and of the ratio. Times are divided by divisor and
# shown in unit; the caller sets runs, and data, the folder for the times.
measure_pair() {
	local label=$1 a=$2 b=$3 divisor=$4 unit=$5 i ta tb
	local times_a=$data/$a.times times_b=$data/$b.times ratios=$data/$a.ratios.times
	: >"$times_a"
	: >"$times_b"
	: >"$ratios"
	for ((i = 0; i < runs; i++)); do
		ta=$(nanoseconds "$a")
		tb=$(nanoseconds "$b")
		awk -v n="$ta" -v d="$divisor" 'BEGIN { printf "%.3f\n", n / d }' >>"$times_a"
		awk -v n="$tb" -v d="$divisor" 'BEGIN { printf "%.3f\n", n / d }' >>"$times_b"
		awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.2f\n", a / b }' >>"$ratios"
	done
	read -r a_min a_med a_max < <(spread <"$times_a")
	read -r b_min b_med b_max < <(spread <"$times_b")
	read -r r_min r_med r_max < <(spread <"$ratios")
	printf '%-36s %7s %7s %7s %2s | %7s %7s %7s %2s | %5sx %5sx %5sx\n' "$label" \
		"$a_min" "$a_med" "$a_max" "$unit" "$b_min" "$b_med" "$b_max" "$unit" "$r_min" "$r_med" "$r_max"
}

# The figures of a line of page-bench.js: a run's seconds, its peak
# memory over idle in MiB, and a timer's longest wait in milliseconds.
line_seconds() { sed -E 's/.*: ([0-9.]+) s;.*/\1/' <<<"$1"; }
line_peak() { sed -E 's/.*peak \+(-?[0-9]+) MiB.*/\1/' <<<"$1"; }
line_wait() { sed -E 's/.* ([0-9]+) ms$/\1/' <<<"$1"; }

# spread_row LABEL UNIT FILE: a row of the min, median and max of the
# numbers in FILE.
spread_row() {
	local a_min a_med a_max
	read -r a_min a_med a_max < <(spread <"$3")
	printf '%-36s %7s %7s %7s %3s\n' "$1" "$a_min" "$a_med" "$a_max" "$2"
}

# pair_row LABEL UNIT A B: a row of the min, median and max of the
# numbers in file A, of those in file B, and of A's over B's, a line of
# each at a time, one pair of runs.
pair_row() {
	local label=$1 unit=$2 a=$3 b=$4 a_min a_med a_max b_min b_med b_max r_min r_med r_max
	paste "$a" "$b" | awk '{ printf "%.2f\n", ($2 == 0 ? 0 : $1 / $2) }' >"${a%.times}.ratios.times"
	read -r a_min a_med a_max < <(spread <"$a")
	read -r b_min b_med b_max < <(spread <"$b")
	read -r r_min r_med r_max < <(spread <"${a%.times}.ratios.times")
	printf '%-36s %7s %7s %7s %3s | %7s %7s %7s %3s | %5sx %5sx %5sx\n' "$label" \
		"$a_min" "$a_med" "$a_max" "$unit" "$b_min" "$b_med" "$b_max" "$unit" "$r_min" "$r_med" "$r_max"
}

# page_against_native ENGINE LAUNCH: this web build's page, run by
# page-bench.js in ENGINE (through LAUNCH, where it wants a display), and
# the program on the same logs into /dev/null, alternating, page_runs
# times: the 200 MB log, and 20 logs of 50 MB at once. Prints rows of
# min, median and max: the page's time, the program's and the ratio of
# the two in each pair; the page's peak memory over idle; and the longest
# wait of a 10 ms timer in the page while it runs. The caller sets build,
# data and page_runs.
page_against_native() {
	local engine=$1 launch=$2 label i line log start end
	local logs=()
	printf '%-36s %-26s | %-26s | %s\n' "the page in $engine" "this page" "tolvaner into /dev/null" "ratio"
	for label in "200 MB log" "20 logs of 50 MB"; do
		case $label in
		"200 MB log") logs=("$data/log200.exp") ;;
		*) logs=("$data"/twenty/*.exp) ;;
		esac
		: >"$data/page.times" >"$data/native.times" >"$data/peak.times" >"$data/wait.times"
		for ((i = 0; i < page_runs; i++)); do
			line=$($launch node web/tests/page-bench.js "$build/web/tolvaner.html" "$engine" run "${logs[@]}")
			start=$(date +%s%N)
			for log in "${logs[@]}"; do "$build/tolvaner" "${log%.exp}" >/dev/null; done
			end=$(date +%s%N)
			line_seconds "$line" >>"$data/page.times"
			awk -v n="$((end - start))" 'BEGIN { printf "%.3f\n", n / 1e9 }' >>"$data/native.times"
			line_peak "$line" >>"$data/peak.times"
			line_wait "$line" >>"$data/wait.times"
		done
		pair_row "$label, time" s "$data/page.times" "$data/native.times"
		spread_row "$label, peak memory over idle" MiB "$data/peak.times"
		spread_row "$label, longest 10 ms timer wait" ms "$data/wait.times"
	done
}

# page_pairs ENGINE LAUNCH: this web build's page and OTHER_WEB's, each
# run by page-bench.js in ENGINE (through LAUNCH, where it wants a
# display), alternating, page_runs times: a 50 and a 200 MB log, 20 logs
# of 50 MB at once, and the longest wait while a long report is shown.
# Prints a row for each figure: min, median and max of this page's, of
# the other's, and of the ratio of the two in each pair. The caller sets
# build, data, other_web and page_runs.
page_pairs() {
	local engine=$1 launch=$2 label logs measure i page line
	local -A figures
	printf '%-36s %-26s | %-26s | %s\n' "the page in $engine" "this page" "OTHER_WEB's" "ratio"
	for label in "50 MB log" "200 MB log" "20 logs of 50 MB" "25,000 tests shown"; do
		case $label in
		"50 MB log") measure=run logs=("$data/log50.exp") ;;
		"200 MB log") measure=run logs=("$data/log200.exp") ;;
		"20 logs of 50 MB") measure=run logs=("$data"/twenty/*.exp) ;;
		*) measure=answer logs=("$data/tests25000.exp") ;;
		esac
		for page in this other; do : >"$data/$page.seconds.times" >"$data/$page.peak.times"; done
		for ((i = 0; i < page_runs; i++)); do
			for page in this other; do
				local html=$build/web/tolvaner.html
				[ "$page" = this ] || html=$other_web/build-web/tolvaner.html
				line=$($launch node web/tests/page-bench.js "$html" "$engine" "$measure" "${logs[@]}")
				if [ "$measure" = run ]; then
					line_seconds "$line" >>"$data/$page.seconds.times"
					line_peak "$line" >>"$data/$page.peak.times"
				else
					line_wait "$line" >>"$data/$page.seconds.times"
				fi
			done
		done
		figures=([seconds]="$([ "$measure" = run ] && echo s || echo ms)")
		[ "$measure" = run ] && figures[peak]=MiB
		for figure in "${!figures[@]}"; do
			pair_row "$label, $([ "$figure" = peak ] && echo 'peak memory' || echo time)" "${figures[$figure]}" \
				"$data/this.$figure.times" "$data/other.$figure.times"
		done
	done
}

# module_instructions MODULE LOG TESTS [RUNNER]: the instructions that the web
# page's module runs a test in node, by its own code alone, so that node's
# start and its garbage collector, which drift from run to run, are not
# counted: callgrind counts each instruction, V8 lists the code it made
# for each of the module's functions, and the two are joined by address.
# Only the optimising tier compiles (--no-liftoff), the one that runs the
# module once it is warm. Prints the total a test, then the three
# functions that run the most, by their index in the module, each a test.
# RUNNER is the node runner, by default this tree's.
module_instructions() {
	local module=$1 log=$2 tests=$3 runner=${4:-web/node/run-in-node.js}
	valgrind --tool=callgrind --dump-instr=yes --compress-pos=no --smc-check=all-non-file \
		--callgrind-out-file="$data/module.callgrind" node --single-threaded --no-liftoff --print-wasm-code \
		"$runner" "$module" "$log" >"$data/module.code" 2>/dev/null
	# Addresses are compared as text, since mawk's numbers cannot hold
	# them: hexadecimal, lower case, with no leading zeros. After a calls=
	# line comes the call's inclusive cost, which the callee has already.
	awk -v tests="$tests" '
		function address(text) { text = tolower(text); sub(/^0x0*/, "", text); return text }
		FNR == NR {
			if ($1 == "name:") name = $2
			else if ($1 ~ /^0x[0-9a-fA-F]+$/ && name ~ /^wasm-function/) owner[address($1)] = name
			next
		}
		/^calls=/ { skip = 1; next }
		/^0x/ {
			if (skip) { skip = 0; next }
			a = address($1)
			if (a in owner) { cost[owner[a]] += $3; total += $3 }
		}
		END {
			printf "%.1f", total / tests
			for (n = 0; n < 3; n++) {
				best = ""
				for (f in cost) if (best == "" || cost[f] > cost[best]) best = f
				if (best == "") break
				printf " %s %.1f", best, cost[best] / tests
				delete cost[best]
			}
			print ""
		}' "$data/module.code" "$data/module.callgrind"
	rm -f "$data/module.code" "$data/module.callgrind"
}

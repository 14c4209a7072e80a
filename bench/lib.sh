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

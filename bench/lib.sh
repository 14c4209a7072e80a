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

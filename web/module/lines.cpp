// A report is mostly rows of some 80 bytes, so the bytes are looked at 16
// at a time. A line ends at its line feed: the program writes every line
// feed after a carriage return, so that is where each CR LF ends. Each
// lane's count is kept in a byte of its own, taken into the total before
// it can wrap. The vectors are the compiler's own, which the web build
// makes WebAssembly's 128-bit instructions; elsewhere (the host's tests)
// they are whatever the machine has.
#include "lines.h"

#include <cstring>

using Bytes16 = unsigned char __attribute__((vector_size(16)));

static uint64_t lines;

void start_line_count()
{
	lines = 0;
}

static Bytes16 load(const unsigned char *p)
{
	Bytes16 v;
	memcpy(&v, p, sizeof v);
	return v;
}

static uint64_t sum_of_lanes(Bytes16 counts)
{
	uint64_t sum = 0;
	for (int lane = 0; lane < 16; lane++)
		sum += counts[lane];
	return sum;
}

void count_lines(const void *bytes, size_t size)
{
	const auto *p = static_cast<const unsigned char *>(bytes);
	size_t i = 0;
	while (size - i >= 16) {
		Bytes16 counts = {};
		// At most 255 rounds, so that no lane's count passes a byte.
		for (int round = 0; round < 255 && size - i >= 16; round++, i += 16)
			counts -= __builtin_bit_cast(Bytes16, load(p + i) == '\n');
		lines += sum_of_lanes(counts);
	}
	for (; i < size; i++)
		lines += p[i] == '\n';
}

uint64_t lines_so_far()
{
	return lines;
}

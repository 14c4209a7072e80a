// A report is mostly rows of some 80 bytes, so the bytes are looked at 64
// at a time, as four vectors of 16. A line ends at its line feed: the
// program writes every line feed after a carriage return, so that is
// where each CR LF ends. Each lane's count is kept in a byte of its own,
// taken into the total before it can wrap. The vectors are the
// compiler's own, which the web build makes WebAssembly's 128-bit
// instructions; elsewhere (the host's tests) they are whatever the
// machine has.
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

// The line feeds in the 64 bytes at p, lane by lane: 0 to 4 in each.
static Bytes16 line_feeds_in_round(const unsigned char *p)
{
	auto feeds = (load(p) == '\n') + (load(p + 16) == '\n') + (load(p + 32) == '\n') + (load(p + 48) == '\n');
	// Each comparison gives -1 where it holds.
	return -__builtin_bit_cast(Bytes16, feeds);
}

void count_lines(const void *bytes, size_t size)
{
	const auto *p = static_cast<const unsigned char *>(bytes);
	size_t i = 0;
	// Four vectors a round, so that the loop's own steps are a quarter of
	// its work. A round adds at most 4 to a lane, so 63 rounds add at most
	// 252, below a byte's wrap.
	constexpr int vectors_a_round = 4;
	constexpr size_t round_size = vectors_a_round * 16;
	constexpr int most_rounds = 255 / vectors_a_round;
	while (size - i >= round_size) {
		Bytes16 counts = {};
		for (int round = 0; round < most_rounds && size - i >= round_size; round++, i += round_size)
			counts += line_feeds_in_round(p + i);
		lines += sum_of_lanes(counts);
	}
	for (; i < size; i++)
		lines += p[i] == '\n';
}

uint64_t lines_so_far()
{
	return lines;
}

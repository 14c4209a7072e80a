// The digest is made as xxHash's 64-bit one is: four lanes that each take
// every fourth word of a stripe of 32 bytes, so that the lanes'
// multiplications run side by side, then the bytes of the last part
// stripe and the count, mixed into one word. It is not a cryptographic
// digest: it tells a log from the same log changed, not from one made to
// collide with it.
#include "digest.h"

#include <cstring>

namespace {

constexpr uint64_t prime_1 = 0x9e3779b185ebca87;
constexpr uint64_t prime_2 = 0xc2b2ae3d27d4eb4f;
constexpr uint64_t prime_3 = 0x165667b19e3779f9;
constexpr size_t stripe_size = 32;

constexpr uint64_t first_lanes[4] = {prime_1 + prime_2, prime_2, 0, 0 - prime_1};

uint64_t lanes[4] = {first_lanes[0], first_lanes[1], first_lanes[2], first_lanes[3]};
// The bytes of a stripe that a block left part way, until the next
// block completes it.
unsigned char pending[stripe_size];
size_t pending_used;
uint64_t bytes_taken;

uint64_t rotate(uint64_t value, int by)
{
	return (value << by) | (value >> (64 - by));
}

void take_stripe(uint64_t (&into)[4], const unsigned char *stripe)
{
	for (size_t lane = 0; lane < 4; lane++) {
		uint64_t word = 0;
		memcpy(&word, stripe + 8 * lane, sizeof word);
		into[lane] = rotate(into[lane] + word * prime_2, 31) * prime_1;
	}
}

} // namespace

void start_digest()
{
	memcpy(lanes, first_lanes, sizeof lanes);
	pending_used = 0;
	bytes_taken = 0;
}

void digest_bytes(const void *bytes, size_t size)
{
	const auto *next = static_cast<const unsigned char *>(bytes);
	bytes_taken += size;
	if (pending_used > 0) {
		size_t part = size < stripe_size - pending_used ? size : stripe_size - pending_used;
		memcpy(pending + pending_used, next, part);
		pending_used += part;
		next += part;
		size -= part;
		if (pending_used < stripe_size)
			return;
		take_stripe(lanes, pending);
		pending_used = 0;
	}
	// The lanes in a copy of their own for the loop: the bytes could be
	// any variable's for the compiler, so it would store each lane after
	// every stripe.
	uint64_t local_lanes[4];
	memcpy(local_lanes, lanes, sizeof lanes);
	for (; size >= stripe_size; next += stripe_size, size -= stripe_size)
		take_stripe(local_lanes, next);
	memcpy(lanes, local_lanes, sizeof lanes);
	memcpy(pending, next, size);
	pending_used = size;
}

uint64_t digest_so_far()
{
	uint64_t digest = rotate(lanes[0], 1) + rotate(lanes[1], 7) + rotate(lanes[2], 12) + rotate(lanes[3], 18);
	digest ^= bytes_taken * prime_3;
	for (size_t i = 0; i < pending_used; i++)
		digest = rotate(digest ^ (pending[i] * prime_3), 11) * prime_1;
	digest ^= digest >> 33;
	digest *= prime_2;
	digest ^= digest >> 29;
	digest *= prime_3;
	digest ^= digest >> 32;
	return digest;
}

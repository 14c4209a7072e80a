// Writes a timing log of about the given size, the same bytes every time:
// one header, then tests of 0 to 90 s, each after 0 to 3 error intervals,
// in CR LF lines as the recorder writes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static uint64_t state = 0x2545f4914f6cdd1dULL;

// xorshift64*: small, fast and the same on every machine.
static unsigned next_random(unsigned bound)
{
	state ^= state >> 12;
	state ^= state << 25;
	state ^= state >> 27;
	return static_cast<unsigned>(((state * 0x2545f4914f6cdd1dULL) >> 32) % bound);
}

int main(int argc, char *argv[])
{
	if (argc != 2) {
		(void)fputs("usage: generate_log BYTES > LOG\n", stderr);
		return 2;
	}
	long long wanted = strtoll(argv[1], nullptr, 10);
	long long written = printf("H Benchmark run, generated\r\n");
	for (unsigned test = 1; written < wanted; test++) {
		unsigned start = next_random(1000);
		unsigned duration = next_random(9001);
		for (unsigned e = next_random(4); e > 0; e--) {
			unsigned error_start = start + next_random(duration + 1);
			unsigned error_end = error_start + next_random(start + duration - error_start + 1);
			written += printf("E %04u %04u\r\n", error_start, error_end);
		}
		written += printf("T %2u %04u %04u\r\n", test % 100, start, start + duration);
	}
	return fflush(stdout) == 0 ? 0 : 1;
}

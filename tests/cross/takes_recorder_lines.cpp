// Built for another processor and run under qemu-user: the recorder's own
// lines must be decoded where they lie there too. A byte order handled
// wrongly would send every such line to the general reader, which gives
// the same reports, only slower, so the cross-build check cannot see it.
// Exits 0 when each line was taken with its number and time.
#include <cstdio>

#include "recorder.h"

int main()
{
	static const unsigned char bytes[] = "T 12 0345 6789\r\nE 0001 0002\r\nT  7 9999 0000\nx";
	int number = 0, duration = 0, error_duration = 0, short_number = 0, short_duration = 0;
	int test_length = recorder_test_line(bytes, &number, &duration);
	int error_length = recorder_error_line(bytes + 16, &error_duration);
	int short_length = recorder_test_line(bytes + 29, &short_number, &short_duration);
	printf("lines of %d, %d and %d bytes: test %d of %d, an error of %d, test %d of %d\n", test_length,
	       error_length, short_length, number, duration, error_duration, short_number, short_duration);
	bool taken = test_length == 16 && error_length == 13 && short_length == 15;
	bool decoded =
		number == 12 && duration == 6444 && error_duration == 1 && short_number == 7 && short_duration == -9999;
	return taken && decoded ? 0 : 1;
}

// Built for another processor and run under qemu-user: the recorder's own
// lines must be decoded where they lie there too. A byte order handled
// wrongly would send every such line to the general reader, which gives
// the same reports, only slower, so the cross-build check cannot see it.
// Exits 0 when each line was taken with its fields.
#include <cstdio>

#include "recorder.h"

int main()
{
	static const unsigned char bytes[] = "T 12 0345 6789\r\nE 0001 0002\r\nT  7 0000 9999\nx";
	int number = 0, start = 0, end = 0, short_number = 0, short_start = 0, short_end = 0;
	int error_start = 0, error_end = 0;
	int test_length = recorder_test_line(bytes, &number, &start, &end);
	int error_length = recorder_error_line(bytes + 16, &error_start, &error_end);
	int short_length = recorder_test_line(bytes + 29, &short_number, &short_start, &short_end);
	printf("lines of %d, %d and %d bytes: %d %d %d; %d %d; %d %d %d\n", test_length, error_length, short_length,
	       number, start, end, error_start, error_end, short_number, short_start, short_end);
	bool taken = test_length == 16 && error_length == 13 && short_length == 15;
	bool decoded = number == 12 && start == 345 && end == 6789 && error_start == 1 && error_end == 2 &&
		       short_number == 7 && short_start == 0 && short_end == 9999;
	return taken && decoded ? 0 : 1;
}

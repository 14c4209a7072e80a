// Built for another processor and run under qemu-user: the recorder's own
// lines must be decoded in place there too, leaving the line buffer as the
// header left it. A byte order handled wrongly would send every such line
// to the general reader, which gives the same reports, only slower, so the
// cross-build check cannot see it. Exits 0 when the line was taken.
#include <cstdio>
#include <cstring>

#include "log.h"

int main()
{
	static char bytes[] = "H x\r\nT 12 0345 6789\r\nE 0001 0002\r\n";
	log_file = fmemopen(bytes, strlen(bytes), "r");
	if (log_file == nullptr)
		return 2;
	start_reading();
	int header = read_record();
	int test = read_record();
	bool taken = header == 1 && test == 1 && strcmp(line, "H x") == 0;
	bool decoded = test_number == 12 && test_start == 345 && test_end == 6789;
	printf("recorder line %s, test %d %d %d\n", taken ? "taken in place" : "not taken in place", test_number,
	       test_start, test_end);
	return taken && decoded ? 0 : 1;
}

// Feeds arbitrary bytes as a timing log through the whole report: the line
// reader, the field reader, the heading, the rows and the totals. Only a
// crash or a sanitizer's finding counts; the report itself goes nowhere.
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "log.h"
#include "output.h"
#include "report.h"

static jmp_buf run_ended;
static char path[64];

// A run that the program would end here goes back to the fuzz loop instead.
void end_program(int)
{
	longjmp(run_ended, 1);
}

static void start_run()
{
	log_file = nullptr;
	memset(line, 0, sizeof line);
	line_length = 0;
	record_type = 0;
	test_number = test_start = test_end = 0;
	error_start = error_end = 0;
	total_time = total_errors = total_error_time = 0;
	output_used = 0;
	output_failed = false;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	if (freopen("/dev/null", "w", stdout) == nullptr)
		abort();
	// Each input is written to a file that the heading opens by name; in
	// memory where the machine has such a place.
	const char *directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
	snprintf(path, sizeof path, "%s/tolvaner-fuzz-%ld.exp", directory, static_cast<long>(getpid()));
	log_name = path;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FILE *log = fopen(path, "wb");
	if (log == nullptr || fwrite(data, 1, size, log) != size || fclose(log) != 0)
		abort();

	start_run();
	// A phase that ends the program early has closed the log itself; only
	// a failed write would leave it open, and /dev/null takes every write.
	if (setjmp(run_ended) == 0) {
		print_heading("tolvaner.exe");
		print_test_rows();
		print_totals();
		flush_output();
	}
	return 0;
}

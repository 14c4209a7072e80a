// Feeds arbitrary bytes as a timing log through the whole report: the line
// reader, the field reader, the heading, the rows and the totals, twice:
// once with the fast paths (recorder lines decoded where they lie, usual
// rows laid down whole), print_test_rows, and once with the general
// reader and row alone, print_test_rows_by_record.
// A crash, a sanitizer's finding, or any difference between the two runs'
// reports or statuses is a failure.
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "leave_program.h"
#include "log.h"
#include "output.h"
#include "report.h"

static jmp_buf run_ended;
static int run_status;
static char path[64];

// A run that the program would end here goes back to the fuzz loop instead,
// once what the report held so far is written out, as the program writes it.
void leave_program(int status)
{
	run_status = status;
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

struct Run {
	std::string report;
	int status;
};

// The report and status of the log at path. The report goes to a stream in
// memory, which glibc lets stdout be for the run; stdout is given back
// after it.
static Run run(bool fast_paths)
{
	char *bytes = nullptr;
	size_t size = 0;
	FILE *memory = open_memstream(&bytes, &size);
	if (memory == nullptr)
		abort();
	FILE *standard_output = stdout;
	stdout = memory;

	start_run();
	run_status = 0;
	// A phase that ends the program early has closed the log itself; only
	// a failed write would leave it open, and memory takes every write.
	if (setjmp(run_ended) == 0) {
		print_heading("tolvaner.exe");
		if (fast_paths)
			print_test_rows();
		else
			print_test_rows_by_record();
		print_totals();
		flush_output();
	}
	stdout = standard_output;
	if (fclose(memory) != 0)
		abort();
	Run result{std::string(bytes, size), run_status};
	free(bytes);
	return result;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	// Each input is written to a file that the heading opens by name; in
	// memory where the machine has such a place.
	const char *directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
	(void)snprintf(path, sizeof path, "%s/tolvaner-fuzz-%ld.exp", directory, static_cast<long>(getpid()));
	log_name = path;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FILE *log = fopen(path, "wb");
	if (log == nullptr || fwrite(data, 1, size, log) != size || fclose(log) != 0)
		abort();
	Run fast = run(true);
	Run general = run(false);
	// The file goes with the input, so that none is left behind.
	(void)remove(path);
	if (fast.status != general.status || fast.report != general.report) {
		(void)fprintf(stderr,
			      "the fast paths give status %d and %zu bytes, the general ones status %d and %zu bytes\n",
			      fast.status, fast.report.size(), general.status, general.report.size());
		size_t at = 0;
		while (at < fast.report.size() && at < general.report.size() && fast.report[at] == general.report[at])
			at++;
		(void)fprintf(stderr, "the reports first differ at byte %zu\n", at);
		abort();
	}
	return 0;
}

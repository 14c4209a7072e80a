// The run: the log's name completed, then the heading, the rows and the
// totals, in that order.
#include <cstdlib>

#include "output.h"
#include "platform.h"
#include "report.h"

void run_report(const char *argument)
{
	// Nothing has been written, so there is nothing to send.
	if (argument == nullptr)
		exit(1);
	use_binary_output();
	use_unbuffered_output();
	complete_log_name(argument);
	print_heading("tolvaner.exe");
	print_test_rows();
	print_totals();
	end_program(0);
}

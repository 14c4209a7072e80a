// tolvaner: prints the summary report of a timing log.
#include "output.h"
#include "platform.h"
#include "report.h"

int main(int argc, char *argv[])
{
	if (argc < 2)
		return 1;
	use_binary_output();
	complete_log_name(argv[1]);
	print_heading("tolvaner.exe");
	print_test_rows();
	print_totals();
	end_program(0);
}

// tolvaner: prints the summary report of a timing log.
#include "report.h"

int main(int argc, char *argv[])
{
	run_report(argc < 2 ? nullptr : argv[1]);
}

// The one way the program ends once it has a log name to work on: what the
// report holds goes out first, and a report that could not be written ends
// the program with 255, whatever status was asked for.
#include <cstdio>
#include <cstdlib>

#include "end_program.h"
#include "output.h"

void end_program(int status)
{
	flush_output();
	if (fflush(stdout) != 0 || ferror(stdout))
		output_failed = true;
	if (fclose(stdout) != 0)
		output_failed = true;
	exit(output_failed ? 255 : status);
}

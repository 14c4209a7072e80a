// The program's argument vector, as main takes it: its own name, the
// arguments that the runtime found, a null pointer.
#include <cstdlib>

#include "port.h"

int main(int argc, char *argv[]);

constexpr int most_arguments = 64;

static char program_name[] = "tolvaner.exe";
static char *arguments[1 + most_arguments + 1] = {program_name};
static int argument_count = 1;

// Arguments past the most that the vector holds are dropped; the program
// reads only the first.
void add_argument(char *argument)
{
	if (argument_count < 1 + most_arguments)
		arguments[argument_count++] = argument;
}

void run_main()
{
	arguments[argument_count] = nullptr;
	exit(main(argument_count, arguments));
}

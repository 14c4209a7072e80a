// The name of the log, completed from the command line.
#include "report.h"

#include <cstdlib>
#include <cstring>

#include "output.h"

char *log_name;

// A name that ends in a dot and three characters keeps its extension;
// every other name gets ".exp". The name may be of any length.
void complete_log_name(const char *argument)
{
	size_t length = strlen(argument);
	log_name = static_cast<char *>(malloc(length + sizeof ".exp"));
	if (log_name == nullptr)
		end_program(255);
	memcpy(log_name, argument, length + 1);
	if (length < 4 || log_name[length - 4] != '.')
		memcpy(log_name + length, ".exp", sizeof ".exp");
}

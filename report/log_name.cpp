// The name of the log, completed from the command line.
#include "report.h"

std::string log_name;

// A name that ends in a dot and three characters keeps its extension;
// every other name gets ".exp". The name may be of any length.
void complete_log_name(const char *argument)
{
	log_name = argument;
	size_t length = log_name.size();
	if (length < 4 || log_name[length - 4] != '.')
		log_name += ".exp";
}

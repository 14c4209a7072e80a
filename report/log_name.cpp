// The name of the log, completed from the command line.
#include "report.h"

#include <cstdlib>
#include <cstring>

#include "output.h"
#include "platform.h"

char *log_name;

// A file name that ends in a dot and three characters keeps its extension;
// every other gets ".exp". Only the file's own name counts, not a folder's
// on the way to it: "logs.1/r" is "logs.1/r.exp". The name may be of any
// length.
void complete_log_name(const char *argument)
{
	size_t length = strlen(argument);
	size_t file_start = length;
	while (file_start > 0 && !ends_folder(argument[file_start - 1]))
		file_start--;

	log_name = static_cast<char *>(malloc(length + sizeof ".exp"));
	if (log_name == nullptr)
		end_program(255);
	memcpy(log_name, argument, length + 1);
	if (length - file_start < 4 || log_name[length - 4] != '.')
		memcpy(log_name + length, ".exp", sizeof ".exp");
}

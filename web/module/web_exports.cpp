// What the web page asks of the module once a run has ended, beside its
// status: how far into the log the program read, so that the page can say
// when the log went on past its first empty line or a Ctrl-Z.
#include "log.h"

extern "C" __attribute__((export_name("log_bytes_taken"))) double log_bytes_taken()
{
	return static_cast<double>(bytes_taken());
}

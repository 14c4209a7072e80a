// The module's exports, which the page calls in turn: argument_room for
// the bytes of the log's name, which the page writes there in UTF-8, then
// start, which runs the program on that name, as a command line of its
// own name and the one argument, and ends the run with its status; then
// log_digest, the digest of the log's bytes that the run read.
#include <cstdlib>

#include "digest.h"
#include "port.h"

extern "C" void __wasm_call_ctors();

static char *argument;

extern "C" __attribute__((export_name("argument_room"))) char *argument_room(size_t size)
{
	argument = static_cast<char *>(malloc(size + 1));
	if (argument != nullptr)
		argument[size] = '\0';
	return argument;
}

// The digest of the log's bytes that the run read, for the page to tell
// whether a report made again is the one it shows.
extern "C" __attribute__((export_name("log_digest"))) uint64_t log_digest()
{
	return digest_so_far();
}

extern "C" __attribute__((export_name("start"))) void start()
{
	__wasm_call_ctors();
	if (argument != nullptr)
		add_argument(argument);
	run_main();
}

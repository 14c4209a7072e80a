// The module's exports, which the page calls in turn: argument_room for
// the bytes of the log's name, which the page writes there in UTF-8, then
// start, which runs the program on that name, as a command line of its
// own name and the one argument, and ends the run with its status; then
// log_digest, the digest of the log's bytes that the run read, and
// report_lines, the count of its report's lines. The build makes the
// module able to wait in its import log_read (wait_room).
#include <cstdlib>

#include "digest.h"
#include "lines.h"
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

// How many lines, each ended by CR LF, the run's report has.
extern "C" __attribute__((export_name("report_lines"))) double report_lines()
{
	return static_cast<double>(lines_so_far());
}

// Where the module keeps its calls while it waits for a read of the log:
// the runtime unwinds them into calls, from next on, and winds them back
// once the bytes are there. Each call keeps a few of its locals; the
// program's deepest call is a handful of calls deep.
static struct {
	uint32_t next;
	uint32_t end;
	unsigned char calls[16384];
} waiting;

extern "C" __attribute__((export_name("wait_room"))) void *wait_room()
{
	waiting.next = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(waiting.calls));
	waiting.end = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(waiting.calls + sizeof waiting.calls));
	return &waiting;
}

extern "C" __attribute__((export_name("start"))) void start()
{
	__wasm_call_ctors();
	if (argument != nullptr)
		add_argument(argument);
	run_main();
}

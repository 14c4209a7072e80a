// The port beneath the freestanding C library, over what the page imports
// into the module: the log the program names, its bytes, a place for the
// report's, and the end of the run.
#include "digest.h"
#include "lines.h"
#include "port.h"

#define TOLVANER_IMPORT(name) __attribute__((import_module("tolvaner"), import_name(#name)))

extern "C" {
// Opens the log that the zero-ended name names: 0, or -1 when it cannot
// be opened. The page opens the file the user chose, whatever the name: a
// page has no folder to look in. The node runner opens the name's file.
TOLVANER_IMPORT(log_open) int log_open(const char *name);
// Up to size bytes of the log into buffer: the count, 0 at its end, or -1
// when the file could not be read.
TOLVANER_IMPORT(log_read) int log_read(void *buffer, size_t size);
// The report's next size bytes; -1 when they could not be kept.
TOLVANER_IMPORT(report_write) int report_write(const void *bytes, size_t size);
// Ends the run with status; it does not come back.
[[noreturn]] TOLVANER_IMPORT(end) void end_run(int status);
}

// The page has one log and one report, so the handles name nothing.
bool port_open(const char *name, int *handle)
{
	*handle = 0;
	return log_open(name) == 0;
}

// The digest of what the program reads tells its report from another's.
long port_read(int, void *buffer, size_t size)
{
	long got = log_read(buffer, size);
	if (got > 0)
		digest_bytes(buffer, static_cast<size_t>(got));
	return got;
}

// The page shows the count of the report's lines.
size_t port_write(int, const void *bytes, size_t size)
{
	count_lines(bytes, size);
	return report_write(bytes, size) < 0 ? 0 : size;
}

bool port_close(int)
{
	return true;
}

void port_end(int status)
{
	end_run(status);
}

// Above the module's data and stack, the memory grown as it is needed.
extern "C" unsigned char __heap_base;

uintptr_t port_heap_start()
{
	return reinterpret_cast<uintptr_t>(&__heap_base);
}

bool port_heap_reaches(uintptr_t end)
{
	constexpr uintptr_t page_size = 65536;
	uintptr_t have = __builtin_wasm_memory_size(0) * page_size;
	return end <= have ||
	       __builtin_wasm_memory_grow(0, (end - have + page_size - 1) / page_size) != static_cast<size_t>(-1);
}

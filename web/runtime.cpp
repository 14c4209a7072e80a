// The C library functions the program calls, over what the page imports
// into the module: the chosen file's bytes, a place for the report's, and
// the end of the run. The page opens no file by its name: a page has no
// folder to look in, so the log is the file the user chose, whatever name
// the program completes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define TOLVANER_IMPORT(name) __attribute__((import_module("tolvaner"), import_name(#name)))

extern "C" {
// Up to size bytes of the log into buffer: the count, 0 at its end, or -1
// when the file could not be read.
TOLVANER_IMPORT(log_read) int log_read(void *buffer, size_t size);
// The report's next size bytes; -1 when they could not be kept.
TOLVANER_IMPORT(report_write) int report_write(const void *bytes, size_t size);
// Ends the run with status; it does not come back.
[[noreturn]] TOLVANER_IMPORT(end) void end_run(int status);
}

struct FILE {
	bool open;
	bool failed;
};

static FILE output = {true, false};
static FILE log_stream;
FILE *stdout = &output;

FILE *fopen(const char *, const char *)
{
	if (log_stream.open)
		return nullptr;
	log_stream = {true, false};
	return &log_stream;
}

size_t fread(void *buffer, size_t size, size_t count, FILE *stream)
{
	if (size == 0 || stream->failed)
		return 0;
	int got = log_read(buffer, size * count);
	if (got < 0) {
		stream->failed = true;
		return 0;
	}
	return static_cast<size_t>(got) / size;
}

size_t fwrite(const void *buffer, size_t size, size_t count, FILE *stream)
{
	if (size == 0 || stream->failed)
		return 0;
	if (report_write(buffer, size * count) < 0) {
		stream->failed = true;
		return 0;
	}
	return count;
}

int ferror(FILE *stream)
{
	return stream->failed ? 1 : 0;
}

// Each write goes straight to the page; there is nothing to flush.
int fflush(FILE *stream)
{
	return stream->failed ? -1 : 0;
}

int fclose(FILE *stream)
{
	if (!stream->open)
		return -1;
	stream->open = false;
	return stream->failed ? -1 : 0;
}

void exit(int status)
{
	end_run(status);
}

// Memory for the log's name, above the module's data and stack, the memory
// grown as it is needed; nothing is ever freed in a run.
extern "C" unsigned char __heap_base;
static uintptr_t heap_next = reinterpret_cast<uintptr_t>(&__heap_base);

void *malloc(size_t size)
{
	constexpr uintptr_t page_size = 65536;
	uintptr_t start = (heap_next + 7) & ~uintptr_t{7};
	if (size > ~uintptr_t{0} - start)
		return nullptr;
	uintptr_t end = start + size;
	uintptr_t have = __builtin_wasm_memory_size(0) * page_size;
	if (end > have &&
	    __builtin_wasm_memory_grow(0, (end - have + page_size - 1) / page_size) == static_cast<size_t>(-1))
		return nullptr;
	heap_next = end;
	return reinterpret_cast<void *>(start);
}

// The streams, the exit and the memory that the program asks of its C
// library, for the builds that have none, over the port that each of
// them provides (port.h).
#include <cstdio>
#include <cstdlib>

#include "port.h"

struct FILE {
	int handle;
	bool open;
	bool failed;
};

// The standard output, and the one log the program reads.
static FILE output = {port_output, true, false};
static FILE log_stream;
FILE *stdout = &output;

FILE *fopen(const char *name, const char *)
{
	int handle = 0;
	if (log_stream.open || !port_open(name, &handle))
		return nullptr;
	log_stream = {handle, true, false};
	return &log_stream;
}

// The program reads bytes (size 1); a port that reads fewer than asked
// leaves the caller to read again.
size_t fread(void *buffer, size_t size, size_t count, FILE *stream)
{
	if (size == 0 || stream->failed)
		return 0;
	long got = port_read(stream->handle, buffer, size * count);
	if (got < 0) {
		stream->failed = true;
		return 0;
	}
	return static_cast<size_t>(got) / size;
}

// A write that stores fewer bytes than asked, as on a full disk, has
// failed, and so has every write after it.
size_t fwrite(const void *buffer, size_t size, size_t count, FILE *stream)
{
	if (size == 0 || stream->failed)
		return 0;
	size_t stored = port_write(stream->handle, buffer, size * count);
	if (stored != size * count)
		stream->failed = true;
	return stored / size;
}

int ferror(FILE *stream)
{
	return stream->failed ? 1 : 0;
}

// Writes go straight to the port; there is nothing to flush.
int fflush(FILE *stream)
{
	return stream->failed ? -1 : 0;
}

int fclose(FILE *stream)
{
	if (!stream->open)
		return -1;
	stream->open = false;
	return port_close(stream->handle) && !stream->failed ? 0 : -1;
}

void exit(int status)
{
	port_end(status);
}

// Memory for the log's name; nothing is ever freed in a run.
static uintptr_t heap_next;

void *malloc(size_t size)
{
	if (heap_next == 0)
		heap_next = port_heap_start();
	uintptr_t start = (heap_next + 7) & ~uintptr_t{7};
	if (start < heap_next || size > ~uintptr_t{0} - start || !port_heap_reaches(start + size))
		return nullptr;
	heap_next = start + size;
	// NOLINTNEXTLINE(performance-no-int-to-ptr): the port gives the heap as addresses.
	return reinterpret_cast<void *>(start);
}

// The C library functions the program calls, over int 21h; memcpy and
// its kin are the freestanding builds' own (freestanding/string.cpp).
#include <cstdio>
#include <cstdlib>

#include "dos.h"

struct FILE {
	uint16_t handle;
	bool open;
	bool failed;
};

// The standard output, and the one log the program reads.
static FILE output = {1, true, false};
static FILE log_stream;
FILE *stdout = &output;

FILE *fopen(const char *name, const char *)
{
	if (log_stream.open)
		return nullptr;
	uint16_t ax = 0x3d00; // open for reading
	if (!dos_call(ax, 0, 0, offset_of(name)))
		return nullptr;
	log_stream = {ax, true, false};
	return &log_stream;
}

size_t fread(void *buffer, size_t size, size_t count, FILE *stream)
{
	if (size == 0)
		return 0;
	size_t wanted = size * count;
	if (wanted > 0xffff)
		wanted = 0xffff - 0xffff % size;
	uint16_t ax = 0x3f00;
	if (!dos_call(ax, stream->handle, static_cast<uint16_t>(wanted), offset_of(buffer))) {
		stream->failed = true;
		return 0;
	}
	return ax / size;
}

// A write that stores fewer bytes than asked, as on a full disk, has
// failed: DOS reports that with the count alone.
size_t fwrite(const void *buffer, size_t size, size_t count, FILE *stream)
{
	const char *bytes = static_cast<const char *>(buffer);
	size_t left = size * count;
	while (left > 0 && !stream->failed) {
		uint16_t part = static_cast<uint16_t>(left > 0x8000 ? 0x8000 : left);
		uint16_t ax = 0x4000;
		if (!dos_call(ax, stream->handle, part, offset_of(bytes)) || ax != part)
			stream->failed = true;
		else {
			bytes += part;
			left -= part;
		}
	}
	return size == 0 ? 0 : (size * count - left) / size;
}

int ferror(FILE *stream)
{
	return stream->failed ? 1 : 0;
}

// Writes go straight to DOS; there is nothing to flush.
int fflush(FILE *stream)
{
	return stream->failed ? -1 : 0;
}

int fclose(FILE *stream)
{
	if (!stream->open)
		return -1;
	stream->open = false;
	uint16_t ax = 0x3e00;
	return dos_call(ax, stream->handle) && !stream->failed ? 0 : -1;
}

void exit(int status)
{
	uint16_t ax = static_cast<uint16_t>(0x4c00 | (status & 0xff));
	dos_call(ax);
	for (;;) {
	}
}

// Memory for the log's name: a DOS command tail holds at most 126
// characters, so a small fixed arena is enough.
static char arena[512];
static size_t arena_used;

void *malloc(size_t size)
{
	if (size > sizeof arena - arena_used)
		return nullptr;
	void *block = arena + arena_used;
	arena_used += (size + 1) & ~size_t{1};
	return block;
}

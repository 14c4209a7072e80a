// The port beneath the freestanding C library, over int 21h; memcpy and
// its kin are the freestanding builds' own (freestanding/string.cpp).
#include "dos.h"
#include "port.h"

bool port_open(const char *name, int *handle)
{
	uint16_t ax = 0x3d00; // open for reading
	if (!dos_call(ax, 0, 0, offset_of(name)))
		return false;
	*handle = ax;
	return true;
}

long port_read(int handle, void *buffer, size_t size)
{
	uint16_t ax = 0x3f00;
	uint16_t wanted = static_cast<uint16_t>(size > 0xffff ? 0xffff : size);
	if (!dos_call(ax, static_cast<uint16_t>(handle), wanted, offset_of(buffer)))
		return -1;
	return ax;
}

// DOS reports a write that stored fewer bytes than asked, as on a full
// disk, with the count alone.
size_t port_write(int handle, const void *bytes, size_t size)
{
	const char *next = static_cast<const char *>(bytes);
	size_t stored = 0;
	while (stored < size) {
		uint16_t part = static_cast<uint16_t>(size - stored > 0x8000 ? 0x8000 : size - stored);
		uint16_t ax = 0x4000;
		if (!dos_call(ax, static_cast<uint16_t>(handle), part, offset_of(next + stored)) || ax != part)
			break;
		stored += part;
	}
	return stored;
}

bool port_close(int handle)
{
	uint16_t ax = 0x3e00;
	return dos_call(ax, static_cast<uint16_t>(handle));
}

void port_end(int status)
{
	uint16_t ax = static_cast<uint16_t>(0x4c00 | (status & 0xff));
	dos_call(ax);
	for (;;) {
	}
}

// Memory for the log's name: a DOS command tail holds at most 126
// characters, so a small fixed arena is enough.
static char arena[512];

uintptr_t port_heap_start()
{
	return reinterpret_cast<uintptr_t>(arena);
}

bool port_heap_reaches(uintptr_t end)
{
	return end <= reinterpret_cast<uintptr_t>(arena + sizeof arena);
}

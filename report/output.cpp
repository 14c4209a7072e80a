// Collects the report in a buffer and writes it to standard output in
// large blocks. A failed write ends the program with status 255.
#include "output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static char buffer[1 << 16];
static size_t used;
static bool write_failed;

static void flush_buffer()
{
	if (used > 0 && !write_failed && fwrite(buffer, 1, used, stdout) != used)
		write_failed = true;
	used = 0;
}

// Makes room for count more bytes; count is at most the buffer's size.
static char *room_for(size_t count)
{
	if (sizeof buffer - used < count)
		flush_buffer();
	return buffer + used;
}

void print_bytes(const char *bytes, size_t count)
{
	while (count > 0) {
		size_t part = count < sizeof buffer ? count : sizeof buffer;
		memcpy(room_for(part), bytes, part);
		used += part;
		bytes += part;
		count -= part;
	}
}

void print_text(const char *text)
{
	for (; *text != '\0'; text++) {
		char *out = room_for(2);
		if (*text == '\n') {
			out[0] = '\r';
			out[1] = '\n';
			used += 2;
		} else {
			out[0] = *text;
			used += 1;
		}
	}
}

void print_number(int64_t value, int width)
{
	// Digits go in from the right, then the sign, then spaces up to width.
	char field[32];
	char *end = field + sizeof field;
	char *start = end;
	// The magnitude as unsigned, so that the most negative value has one too.
	uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
	do {
		*--start = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude > 0);
	if (value < 0)
		*--start = '-';
	while (end - start < width && start > field)
		*--start = ' ';
	print_bytes(start, static_cast<size_t>(end - start));
}

void print_spaces(int64_t count)
{
	static const char spaces[64] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
					' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
					' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
					' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
	// A whole block of spaces goes in at once, and count of them are kept:
	// a copy of fixed size is a few stores, where one of any size is a call.
	while (count > 0) {
		memcpy(room_for(sizeof spaces), spaces, sizeof spaces);
		size_t part = count < static_cast<int64_t>(sizeof spaces) ? static_cast<size_t>(count) : sizeof spaces;
		used += part;
		count -= static_cast<int64_t>(part);
	}
}

void end_program(int status)
{
	flush_buffer();
	if (fflush(stdout) != 0 || ferror(stdout))
		write_failed = true;
	if (fclose(stdout) != 0)
		write_failed = true;
	exit(write_failed ? 255 : status);
}

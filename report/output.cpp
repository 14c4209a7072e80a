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

void print_bytes(const char *bytes, size_t count)
{
	while (count > 0) {
		if (used == sizeof buffer)
			flush_buffer();
		size_t room = sizeof buffer - used;
		size_t part = count < room ? count : room;
		memcpy(buffer + used, bytes, part);
		used += part;
		bytes += part;
		count -= part;
	}
}

void print_text(const char *text)
{
	for (;;) {
		const char *feed = strchr(text, '\n');
		if (feed == nullptr) {
			print_bytes(text, strlen(text));
			return;
		}
		print_bytes(text, static_cast<size_t>(feed - text));
		print_bytes("\r\n", 2);
		text = feed + 1;
	}
}

void print_number(int64_t value, int width)
{
	char digits[24];
	char *start = digits + sizeof digits;
	// The magnitude as unsigned, so that the most negative value has one too.
	uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
	do {
		*--start = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude > 0);
	if (value < 0)
		*--start = '-';
	size_t length = static_cast<size_t>(digits + sizeof digits - start);
	if (static_cast<int64_t>(length) < width)
		print_spaces(width - static_cast<int64_t>(length));
	print_bytes(start, length);
}

void print_spaces(int64_t count)
{
	static const char spaces[] = "                                                                ";
	const int64_t block_size = sizeof spaces - 1;
	for (; count >= block_size; count -= block_size)
		print_bytes(spaces, block_size);
	if (count > 0)
		print_bytes(spaces, static_cast<size_t>(count));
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

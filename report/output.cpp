// Writes the report to standard output in large blocks. A failed write
// ends the program with status 255.
#include "output.h"

#include <cstdio>

#include "leave_program.h"

char output_buffer[output_block_size];
size_t output_used;
bool output_failed;

void flush_output()
{
	if (output_used > 0 && !output_failed && fwrite(output_buffer, 1, output_used, stdout) != output_used)
		output_failed = true;
	output_used = 0;
}

void end_program(int status)
{
	flush_output();
	leave_program(output_failed ? 255 : status);
}

void print_number(int64_t value, int width)
{
	// The magnitude as unsigned, so that the most negative value has one too.
	uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
	int length = 1;
	for (uint64_t power = 10; length < 20 && magnitude >= power; power *= 10)
		length++;
	if (value < 0)
		length++;
	if (width < length)
		width = length;

	// Written in place from the right: the digits, the sign, the spaces.
	char *start = output_room(static_cast<size_t>(width));
	char *out = start + width;
	do {
		*--out = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude > 0);
	if (value < 0)
		*--out = '-';
	while (out > start)
		*--out = ' ';
	output_used += static_cast<size_t>(width);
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
		memcpy(output_room(sizeof spaces), spaces, sizeof spaces);
		size_t part = count < static_cast<int64_t>(sizeof spaces) ? static_cast<size_t>(count) : sizeof spaces;
		output_used += part;
		count -= static_cast<int64_t>(part);
	}
}

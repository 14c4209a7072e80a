// The report's output: standard output, in blocks of the program's own
// buffer, with DOS line ends.
#ifndef TOLVANER_OUTPUT_H
#define TOLVANER_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform.h"

// The report not yet written. The printers below fill it, as putc fills a
// stream's buffer, so that a row's many short pieces cost no calls.
extern char output_buffer[output_block_size];
extern size_t output_used;

// Set once writing the report has failed; the program then ends with 255.
extern bool output_failed;

// Writes output_buffer out and empties it.
void flush_output();

// The one way the program ends once it has a log name to work on: what the
// report holds goes out first, and a report that could not be written ends
// the program with 255, whatever status was asked for.
[[noreturn]] void end_program(int status);

// Where the next count bytes go; count is at most the buffer's size.
inline char *output_room(size_t count)
{
	if (sizeof output_buffer - output_used < count) {
		flush_output();
		// A report that cannot be written is not worth finishing.
		if (output_failed)
			end_program(255);
	}
	return output_buffer + output_used;
}

// Prints count bytes as they are.
inline void print_bytes(const char *bytes, size_t count)
{
	while (count > 0) {
		size_t part = count < sizeof output_buffer ? count : sizeof output_buffer;
		memcpy(output_room(part), bytes, part);
		output_used += part;
		bytes += part;
		count -= part;
	}
}

// Prints text; every line feed in it goes out as a carriage return and a
// line feed. No other byte is changed.
inline void print_text(const char *text)
{
	for (; *text != '\0'; text++) {
		char *out = output_room(2);
		if (*text == '\n') {
			out[0] = '\r';
			out[1] = '\n';
			output_used += 2;
		} else {
			out[0] = *text;
			output_used += 1;
		}
	}
}

// Prints value right-aligned in width characters, its sign included; a
// wider value widens the field, nothing is cut.
void print_number(int64_t value, int width);

// Prints count spaces; nothing for a count of 0 or less.
void print_spaces(int64_t count);

#endif

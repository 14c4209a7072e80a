// The report's output: standard output, buffered, with DOS line ends.
#ifndef TOLVANER_OUTPUT_H
#define TOLVANER_OUTPUT_H

#include <cstddef>
#include <cstdint>

// Prints text; every line feed in it goes out as a carriage return and a
// line feed. No other byte is changed.
void print_text(const char *text);

// Prints count bytes as they are.
void print_bytes(const char *bytes, size_t count);

// Prints value right-aligned in width characters, its sign included; a
// wider value widens the field, nothing is cut.
void print_number(int64_t value, int width);

// Prints count spaces; nothing for a count of 0 or less.
void print_spaces(int64_t count);

// Sends what the report holds so far to standard output and ends the
// program with status; with 255 when the report could not be written.
[[noreturn]] void end_program(int status);

#endif

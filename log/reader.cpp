// Reads the timing log line by line into the current record.
#include "log.h"

#include <cstring>

FILE *log_file;
char line[81];
int line_length;

char record_type;
int16_t test_number;
int16_t test_start;
int16_t test_end;
int16_t error_start;
int16_t error_end;

bool log_read_failed;

enum : unsigned char { line_feed = 10, carriage_return = 13, ctrl_z = 26 };

// The log is read in blocks; next to last are the bytes not yet handed out.
static unsigned char block[1 << 16];
static const unsigned char *next_byte = block;
static const unsigned char *last_byte = block;
// Sticky: once the input has ended, every read reports its end at once.
static bool input_ended;

void start_reading(FILE *)
{
	next_byte = last_byte = block;
	input_ended = false;
	log_read_failed = false;
}

static bool fill_block(FILE *stream)
{
	if (input_ended)
		return false;
	size_t count = fread(block, 1, sizeof block, stream);
	if (count == 0) {
		if (ferror(stream))
			log_read_failed = true;
		input_ended = true;
		return false;
	}
	next_byte = block;
	last_byte = block + count;
	return true;
}

int read_line(FILE *stream, char *buffer, int limit)
{
	int stored = 0;

	// The line ends only at a character that no longer fits, so a line
	// that fills the buffer exactly still takes its line feed with it.
	for (;;) {
		if (next_byte == last_byte && !fill_block(stream))
			break;
		unsigned char c = *next_byte;
		if (c == line_feed) {
			next_byte++;
			break;
		}
		if (c == ctrl_z) {
			input_ended = true;
			next_byte = last_byte;
			break;
		}
		if (c != carriage_return) {
			if (stored >= limit - 1)
				break;
			buffer[stored++] = static_cast<char>(c);
		}
		next_byte++;
	}
	if (limit > 0)
		buffer[stored] = '\0';
	return stored;
}

int16_t field_value(const char *text, int width)
{
	int i = 0;
	while (i < width && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
		i++;
	bool negative = false;
	if (i < width && (text[i] == '+' || text[i] == '-')) {
		negative = text[i] == '-';
		i++;
	}
	int value = 0;
	for (; i < width && text[i] >= '0' && text[i] <= '9'; i++)
		value = value * 10 + (text[i] - '0');
	return static_cast<int16_t>(negative ? -value : value);
}

// A field of the current line: columns past the line's end hold nothing.
static int16_t field(int column, int width)
{
	if (column >= line_length)
		return 0;
	if (width > line_length - column)
		width = line_length - column;
	return field_value(line + column, width);
}

int read_record()
{
	int count = read_line(log_file, line, 80);
	if (count == 0 || log_read_failed)
		return 0;
	line_length = count;
	record_type = line[0];
	switch (record_type) {
	case 'E':
		error_start = field(2, 4);
		error_end = field(7, 4);
		break;
	case 'T':
		test_number = field(2, 2);
		test_start = field(5, 4);
		test_end = field(10, 4);
		break;
	}
	return 1;
}

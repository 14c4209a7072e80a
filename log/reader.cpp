// Reads the timing log line by line into the current record.
#include "log.h"

#include "columns.h"
#include "platform.h"
#include "recorder.h"

FILE *log_file;
char line[line_size];
int line_length;

char record_type;
int16_t test_number;
int16_t test_start;
int16_t test_end;
int16_t error_start;
int16_t error_end;

bool log_read_failed;

enum : unsigned char { line_feed = 10, carriage_return = 13, ctrl_z = 26 };

// The log is read in blocks; from next_byte up to block_end, one past the
// last byte read, are the bytes not yet handed out.
static unsigned char block[log_block_size];
const unsigned char *next_byte = block;
const unsigned char *block_end = block;
// Sticky: once the input has ended, every read reports its end at once.
static bool input_ended;
// Bytes read from the stream so far, and those of them that a Ctrl-Z left
// unread in its block.
static uint64_t bytes_filled;
static uint64_t bytes_after_ctrl_z;

void start_reading()
{
	next_byte = block_end = block;
	input_ended = false;
	log_read_failed = false;
	bytes_filled = bytes_after_ctrl_z = 0;
}

uint64_t bytes_taken()
{
	return bytes_filled - static_cast<uint64_t>(block_end - next_byte) - bytes_after_ctrl_z;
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
	block_end = block + count;
	bytes_filled += count;
	return true;
}

int read_line(FILE *stream, char *buffer, int limit)
{
	if (limit < 1)
		return 0;
	int stored = 0;
	int room = limit - 1;

	while (next_byte < block_end || fill_block(stream)) {
		// Bytes above Ctrl-Z are never line ends, carriage returns or end
		// marks: they are copied as they come, as far as the buffer holds.
		const unsigned char *p = next_byte;
		const unsigned char *stop = block_end;
		if (stop - p > room - stored)
			stop = p + (room - stored);
		while (p != stop && *p > ctrl_z)
			buffer[stored++] = static_cast<char>(*p++);
		next_byte = p;
		if (p == block_end)
			continue;

		unsigned char c = *p;
		if (c == line_feed) {
			next_byte++;
			break;
		}
		if (c == ctrl_z) {
			input_ended = true;
			bytes_after_ctrl_z = static_cast<uint64_t>(block_end - (p + 1));
			next_byte = block_end;
			break;
		}
		// The line ends only at a character that no longer fits, so a
		// line that fills the buffer exactly still takes its line feed.
		if (c != carriage_return) {
			if (stored >= room)
				break;
			buffer[stored++] = static_cast<char>(c);
		}
		next_byte++;
	}
	buffer[stored] = '\0';
	return stored;
}

static bool is_white_space(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

int16_t field_value(const char *text, int width)
{
	const char *end = text + width;
	while (text < end && is_white_space(*text))
		text++;
	bool negative = text < end && *text == '-';
	if (text < end && (*text == '+' || *text == '-'))
		text++;
	int value = 0;
	for (; text < end && is_digit(static_cast<unsigned char>(*text)); text++)
		value = value * 10 + static_cast<int>(digit_value(static_cast<unsigned char>(*text)));
	return static_cast<int16_t>(negative ? -value : value);
}

// A field of the current line: columns past the line's end hold nothing.
static int16_t field(int column, int width)
{
	if (column >= line_length)
		return 0;
	// The line's zero byte ends a field that the line's end cuts short.
	return field_value(line + column, width);
}

int read_record()
{
	int count = read_line(log_file, line, line_limit);
	if (count == 0 || log_read_failed)
		return 0;
	line_length = count;
	record_type = line[0];
	switch (record_type) {
	case 'E':
		error_start = field(error_start_column, time_width);
		error_end = field(error_end_column, time_width);
		break;
	case 'T':
		test_number = field(test_number_column, test_number_width);
		test_start = field(test_start_column, time_width);
		test_end = field(test_end_column, time_width);
		break;
	}
	return 1;
}

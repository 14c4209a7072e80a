// Reads the timing log line by line into the current record.
#include "log.h"

#include <cstring>

#include "platform.h"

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
bool in_place_decoding = true;

enum : unsigned char { line_feed = 10, carriage_return = 13, ctrl_z = 26 };

// The log is read in blocks; from next_byte up to block_end, one past the
// last byte read, are the bytes not yet handed out.
static unsigned char block[log_block_size];
static const unsigned char *next_byte = block;
static const unsigned char *block_end = block;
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

// A digit's value; above 9 for any byte that is not a digit, whose value
// below '0' wraps around.
static unsigned digit(unsigned char c)
{
	return static_cast<unsigned>(c - '0');
}

static bool is_digit(unsigned char c)
{
	return digit(c) <= 9;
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
		value = value * 10 + static_cast<int>(digit(static_cast<unsigned char>(*text)));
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

// The four bytes at p as one number whose lowest byte is p[0], on a
// machine of either byte order: the one place where byte order matters, so
// that no value below depends on it. The copy is one load on a machine
// that loads from any address.
static uint32_t four_bytes(const unsigned char *p)
{
	uint32_t word;
	memcpy(&word, p, sizeof word);
	if constexpr (big_endian)
		word = __builtin_bswap32(word);
	return word;
}

// The fields are read eight bytes at a time or, on DOS, a byte at a time
// (fields_by_the_byte); the helpers of the way a system does not take are
// compiled there all the same, and marked maybe_unused for it.

// A recorder line's two fields of four digits, side by side in one 64-bit
// word, the first field's first digit in its lowest byte.
[[maybe_unused]] static uint64_t two_fields(const unsigned char *first, const unsigned char *second)
{
	return four_bytes(first) | uint64_t{four_bytes(second)} << 32;
}

// Whether all eight bytes of fields are digits, 0x30 to 0x39: each has 3
// as its high half, and keeps it with 6 added, which takes 0x3a to 0x3f
// past it. Once the first check holds no byte is above 0x3f, so adding 6
// carries into no other byte.
[[maybe_unused]] static bool all_digits(uint64_t fields)
{
	const uint64_t high_halves = 0xf0f0f0f0f0f0f0f0, threes = 0x3030303030303030;
	return (fields & high_halves) == threes && ((fields + 0x0606060606060606) & high_halves) == threes;
}

// The two fields' values, the first in the low 16 bits and the second in
// bits 32 to 47: each digit times ten plus the next gives the pairs of
// digits in bytes 0, 2, 4 and 6, each pair times a hundred plus the next
// the two values. No byte passes 99 and no 16 bits pass 9999, so nothing
// carries from one into the next.
[[maybe_unused]] static uint64_t values_of_fields(uint64_t fields)
{
	uint64_t digits = fields - 0x3030303030303030;
	uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ff;
	return (pairs * 100 + (pairs >> 16)) & 0x0000ffff0000ffff;
}

// The value of the four digits at p, or -1 when one of the four is not a
// digit: a byte at a time, as DOS reads them.
[[maybe_unused]] static int four_digit_bytes(const unsigned char *p)
{
	unsigned d0 = digit(p[0]), d1 = digit(p[1]), d2 = digit(p[2]), d3 = digit(p[3]);
	if (d0 > 9 || d1 > 9 || d2 > 9 || d3 > 9)
		return -1;
	return static_cast<int>(d0 * 1000 + d1 * 100 + d2 * 10 + d3);
}

// The values of the four-digit fields at first and second, into the two
// ints; false when a byte of either is not a digit.
static bool field_values(const unsigned char *first, const unsigned char *second, int *first_value, int *second_value)
{
	if constexpr (!fields_by_the_byte) {
		uint64_t fields = two_fields(first, second);
		if (!all_digits(fields))
			return false;
		uint64_t values = values_of_fields(fields);
		*first_value = static_cast<int>(values & 0xffff);
		*second_value = static_cast<int>(values >> 32);
		return true;
	} else {
		*first_value = four_digit_bytes(first);
		*second_value = four_digit_bytes(second);
		return (*first_value | *second_value) >= 0;
	}
}

// The recorder writes its test and error lines in one layout, "T nn ssss
// eeee" and "E ssss eeee": a blank between the fields, each field all
// digits but for a blank before a one-digit test number, then CR LF or LF.
// Such a line, when it lies whole in the block, is decoded here in place,
// without a pass over its bytes or a copy into line. It holds no CR, Ctrl-Z
// or zero byte and is shorter than the buffer, so read_line would store the
// very same characters and field_value read the same numbers from them.
// Every other line goes to read_line.

// The longest recorder line with its line end: a test line and CR LF. A
// line is only taken in place with this much of the block left.
constexpr int recorder_line_room = 16;

// The length of the line end at p, CR LF or LF; 0 for any other bytes.
static int line_end_at(const unsigned char *p)
{
	if (p[0] == carriage_return && p[1] == line_feed)
		return 2;
	return p[0] == line_feed ? 1 : 0;
}

// The length, line end included, of the recorder's error line at p, and
// its two values into start and end; 0 for any other line.
static int error_line(const unsigned char *p, int *start, int *end)
{
	if ((four_bytes(p) & 0xffff) != ('E' | ' ' << 8) || p[6] != ' ' || !field_values(p + 2, p + 7, start, end))
		return 0;
	int line_end = line_end_at(p + 11);
	return line_end == 0 ? 0 : 11 + line_end;
}

// The same for the recorder's test line, with its number into number.
static int test_line(const unsigned char *p, int *number, int *start, int *end)
{
	if ((four_bytes(p) & 0xffff) != ('T' | ' ' << 8) || !(p[2] == ' ' || is_digit(p[2])) || !is_digit(p[3]) ||
	    p[4] != ' ' || p[9] != ' ' || !field_values(p + 5, p + 10, start, end))
		return 0;
	int line_end = line_end_at(p + 14);
	if (line_end == 0)
		return 0;
	*number = static_cast<int>(p[2] == ' ' ? digit(p[3]) : digit(p[2]) * 10 + digit(p[3]));
	return 14 + line_end;
}

static bool read_recorder_line()
{
	const unsigned char *p = next_byte;
	if (block_end - p < recorder_line_room)
		return false;
	int number, start, end, length;
	if ((length = test_line(p, &number, &start, &end)) != 0) {
		test_number = static_cast<int16_t>(number);
		test_start = static_cast<int16_t>(start);
		test_end = static_cast<int16_t>(end);
	} else if ((length = error_line(p, &start, &end)) != 0) {
		error_start = static_cast<int16_t>(start);
		error_end = static_cast<int16_t>(end);
	} else {
		return false;
	}
	record_type = static_cast<char>(p[0]);
	next_byte = p + length;
	return true;
}

int read_record()
{
	if (in_place_decoding && read_recorder_line())
		return 1;
	int count = read_line(log_file, line, line_limit);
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

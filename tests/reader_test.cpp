// The line reader's and the field reader's edges, and the current record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "failing_stream.h"
#include "log.h"
#include "output.h"
#include "platform.h"
#include "report.h"
#include "report_text.h"

namespace {

// Every line that read_line yields from bytes, up to and including the
// first two zero counts in a row: an empty line gives one, the end of the
// input gives them all.
std::vector<std::string> lines_of(const std::string &bytes)
{
	FILE *stream = open_stream(bytes);
	start_reading();
	std::vector<std::string> lines;
	char buffer[line_size];
	int zeros = 0;
	while (zeros < 2) {
		int count = read_line(stream, buffer, line_limit);
		EXPECT_EQ(count, static_cast<int>(strlen(buffer)));
		lines.emplace_back(buffer, static_cast<size_t>(count));
		zeros = count == 0 ? zeros + 1 : 0;
	}
	(void)fclose(stream);
	return lines;
}

std::string chars(size_t count, char c = 'x')
{
	return std::string(count, c);
}

struct LineCase {
	const char *name;
	std::string bytes;
	std::vector<std::string> lines;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
	*os << c.name;
}

class ReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, SplitsLinesAtTheirEndsAndTheBuffer)
{
	EXPECT_EQ(lines_of(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
	Cases, ReadLine,
	testing::Values(
		LineCase{"chars_78", chars(78) + "\nab", {chars(78), "ab", "", ""}},
		LineCase{"chars_79", chars(79) + "\nab", {chars(79), "ab", "", ""}},
		LineCase{"chars_79_crlf", chars(79) + "\r\nab", {chars(79), "ab", "", ""}},
		LineCase{"chars_79_crs_then_lf", chars(79) + "\r\r\r\nab", {chars(79), "ab", "", ""}},
		LineCase{"chars_79_at_end", chars(79), {chars(79), "", ""}},
		LineCase{"chars_80", chars(79) + "y\nab", {chars(79), "y", "ab", "", ""}},
		LineCase{"chars_85", chars(79) + "yyyyyy\r\nab", {chars(79), "yyyyyy", "ab", "", ""}},
		LineCase{"chars_158", chars(79) + chars(79, 'y') + "\r\nab", {chars(79), chars(79, 'y'), "ab", "", ""}},
		LineCase{"crs_not_counted", "\r" + chars(40) + "\r" + chars(39) + "\r\nab", {chars(79), "ab", "", ""}},
		LineCase{"crs_dropped", "a\rb\r\r\n\rc", {"ab", "c", "", ""}},
		// Lines longer than the buffer, copied in more than one stretch:
		// each stretch after the first may take only the room still left.
		LineCase{"cr_then_long_stretch",
			 "ab\r" + chars(100) + "\nz",
			 {"ab" + chars(77), chars(23), "z", "", ""}},
		LineCase{"crs_then_long_stretches",
			 "\r\r" + chars(40) + "\r" + chars(60, 'y') + "\n",
			 {chars(40) + chars(39, 'y'), chars(21, 'y'), "", ""}},
		LineCase{"cr_on_the_last_byte_of_room", chars(78) + "\ryz\n", {chars(78) + "y", "z", "", ""}},
		LineCase{"cr_right_at_the_cut", chars(79) + "\ryz\n", {chars(79), "yz", "", ""}},
		LineCase{"cr_right_at_the_cut_then_more_than_fits",
			 chars(79) + "\r" + chars(85, 'y') + "\n",
			 {chars(79), chars(79, 'y'), chars(6, 'y'), "", ""}},
		LineCase{"empty_line_reads_as_nothing", "a\n\nb\n", {"a", "", "b", "", ""}},
		LineCase{"ctrl_z_ends_for_good", "ab\x1a" + std::string("cd\nef\n"), {"ab", "", ""}},
		LineCase{"ctrl_z_after_line_end", "ab\n\x1a" + std::string("cd\n"), {"ab", "", ""}}),
	case_name<LineCase>);

TEST(ReadLine, SmallBuffers)
{
	FILE *stream = open_stream("abc\r\nd");
	start_reading();
	char buffer[2] = {'x', 'x'};
	EXPECT_EQ(read_line(stream, buffer, 0), 0);
	EXPECT_EQ(buffer[0], 'x') << "a limit of 0 leaves no room even for the zero byte";
	EXPECT_EQ(read_line(stream, buffer, 1), 0);
	EXPECT_EQ(buffer[0], '\0') << "a limit of 1 leaves room for the zero byte alone";
	for (const char *want : {"a", "b", "c", "d", ""}) {
		EXPECT_EQ(read_line(stream, buffer, 2), static_cast<int>(strlen(want)));
		EXPECT_STREQ(buffer, want);
	}
	(void)fclose(stream);
}

TEST(ReadLine, ZeroByteCountsAsStored)
{
	FILE *stream = open_stream(std::string("a\0b\n", 4));
	start_reading();
	char buffer[line_size];
	EXPECT_EQ(read_line(stream, buffer, line_limit), 3);
	EXPECT_EQ(std::string(buffer, 3), std::string("a\0b", 3));
	(void)fclose(stream);
}

// The log is read in blocks: lines go on across a block's end, and so
// does the line end of a line that fills the buffer there.
TEST(ReadLine, LinesAcrossBlockEnds)
{
	for (const char *line_end : {"\n", "\r\n"}) {
		std::string bytes;
		while (bytes.size() + 72 <= log_block_size - 79)
			bytes += chars(71, static_cast<char>('a' + bytes.size() % 26)) + "\n";
		bytes += chars(log_block_size - 79 - bytes.size() - 1, 'q') + "\n";
		size_t before = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
		bytes += chars(79, 'z') + line_end + "ab\n";

		std::vector<std::string> lines = lines_of(bytes);
		ASSERT_EQ(lines.size(), before + 4) << line_end;
		EXPECT_EQ(lines[before], chars(79, 'z'));
		EXPECT_EQ(lines[before + 1], "ab");
	}
}

// A long line that crosses a block's end after part of it is stored: the
// stretch from the new block may take only the room still left, at every
// split of the line between the two blocks.
TEST(ReadLine, LongLineAcrossBlockEndKeepsToTheBuffer)
{
	for (size_t in_first_block = 1; in_first_block <= 80; in_first_block++) {
		// Lines of at most 79 characters, none empty, up to where the long
		// line starts.
		std::string bytes;
		size_t long_line_start = log_block_size - in_first_block;
		while (long_line_start - bytes.size() > 80)
			bytes += chars(71, 'p') + "\n";
		bytes += chars(long_line_start - bytes.size() - 1, 'q') + "\n";
		size_t before = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
		std::string long_line;
		for (size_t i = 0; i < 100; i++)
			long_line += static_cast<char>('a' + i % 26);
		bytes += long_line + "\r\nab\n";

		std::vector<std::string> lines = lines_of(bytes);
		ASSERT_EQ(lines.size(), before + 5) << in_first_block;
		EXPECT_EQ(lines[before], long_line.substr(0, 79)) << in_first_block << " bytes in the first block";
		EXPECT_EQ(lines[before + 1], long_line.substr(79)) << in_first_block << " bytes in the first block";
		EXPECT_EQ(lines[before + 2], "ab");
	}
}

TEST(ReadLine, ReadErrorEndsTheInput)
{
	FILE *stream = open_failing_stream("ab\ncd");
	start_reading();
	char buffer[line_size];
	EXPECT_EQ(read_line(stream, buffer, line_limit), 2);
	EXPECT_FALSE(log_read_failed);
	EXPECT_EQ(read_line(stream, buffer, line_limit), 2);
	EXPECT_TRUE(log_read_failed);
	EXPECT_EQ(read_line(stream, buffer, line_limit), 0);
	(void)fclose(stream);
}

struct FieldCase {
	const char *name;
	const char *text;
	int width;
	int value;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
	*os << c.name << ": \"";
	for (const char *p = c.text; p < c.text + c.width; p++) {
		if (*p >= ' ' && *p <= '~')
			*os << *p;
		else
			*os << "\\x" << std::hex << static_cast<int>(static_cast<unsigned char>(*p)) << std::dec;
	}
	*os << "\", width " << c.width << ", value " << c.value;
}

class FieldValue : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldValue, ReadsTheLeadingNumber)
{
	const FieldCase &c = GetParam();
	// The field is followed by digits that must never be read.
	std::string text = std::string(c.text, static_cast<size_t>(c.width)) + "99";
	EXPECT_EQ(field_value(text.c_str(), c.width), c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
	Cases, FieldValue,
	testing::Values(FieldCase{"blanks_around", " 12 ", 4, 12}, FieldCase{"plus_sign", "+034", 4, 34},
			FieldCase{"minus_sign", "-120", 4, -120}, FieldCase{"letters", "ab  ", 4, 0},
			FieldCase{"letter_ends_number", "12a3", 4, 12}, FieldCase{"largest", "9999", 4, 9999},
			FieldCase{"most_negative", "-999", 4, -999}, FieldCase{"tab_lf_vt", "\t\n\v7", 4, 7},
			FieldCase{"ff_cr_blank", "\f\r 7", 4, 7}, FieldCase{"blank_after_sign", "- 5 ", 4, 0},
			FieldCase{"two_signs", "+-1 ", 4, 0}, FieldCase{"all_blank", "    ", 4, 0},
			FieldCase{"leading_zeros", "0012", 4, 12}, FieldCase{"width_2", " 7", 2, 7},
			FieldCase{"width_2_negative", "-7", 2, -7}, FieldCase{"zero_byte_ends", "1\0009 ", 4, 1},
			FieldCase{"colon_after_nine_ends", "12:4", 4, 12},
			// Bytes just below a sign, and control bytes and bytes of 0x80 and
			// above, none of them white space, before the digits: no number.
			FieldCase{"hash_before_digits", "#100", 4, 0}, FieldCase{"comma_before_digits", ",100", 4, 0},
			FieldCase{"zero_byte_before_digits", "\000100", 4, 0},
			FieldCase{"control_byte_before_digits", "\001100", 4, 0},
			FieldCase{"escape_before_digits", "\033100", 4, 0},
			FieldCase{"unit_separator_before_digits", "\037100", 4, 0},
			FieldCase{"byte_0x80_before_digits", "\200100", 4, 0},
			FieldCase{"byte_0xa0_before_digits", "\240100", 4, 0},
			FieldCase{"byte_0xff_before_digits", "\377100", 4, 0}),
	case_name<FieldCase>);

// Reads the records of bytes in order through read_record.
class Records : public testing::Test {
protected:
	void open(FILE *stream)
	{
		log_file = stream;
		start_reading();
	}
	void TearDown() override { (void)fclose(log_file); }
};

TEST_F(Records, EachTypeSetsOnlyItsOwnFields)
{
	open(open_stream("E 0120 0250\r\nT 12 0100 0900\r\nE 0300 0400\r\n"));
	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(record_type, 'E');
	EXPECT_EQ(error_start, 120);
	EXPECT_EQ(error_end, 250);

	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(record_type, 'T');
	EXPECT_EQ(test_number, 12);
	EXPECT_EQ(test_start, 100);
	EXPECT_EQ(test_end, 900);
	EXPECT_EQ(error_start, 120);
	EXPECT_EQ(error_end, 250);

	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(error_start, 300);
	EXPECT_EQ(error_end, 400);
	EXPECT_EQ(test_number, 12);
	EXPECT_EQ(test_start, 100);
	EXPECT_EQ(test_end, 900);

	EXPECT_EQ(read_record(), 0);
	EXPECT_EQ(record_type, 'E');
}

TEST_F(Records, FieldsPastTheLineEndAreEmpty)
{
	open(open_stream("T 12 0100 0900\r\nT  3\r\n"));
	ASSERT_EQ(read_record(), 1);
	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(test_number, 3);
	EXPECT_EQ(test_start, 0);
	EXPECT_EQ(test_end, 0);
}

// Digits on both sides of every field: a field read a column too far to
// either side, or a character too wide, takes one of them. Such a line is
// not the recorder's, so it goes through the line buffer.
TEST_F(Records, EveryFieldEndsAtItsColumnWhenDigitsFollow)
{
	open(open_stream("T 1234567890123456\r\nE 123456789012\r\n"));
	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(test_number, 12);
	EXPECT_EQ(test_start, 4567);
	EXPECT_EQ(test_end, 9012);
	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(error_start, 1234);
	EXPECT_EQ(error_end, 6789);
}

TEST_F(Records, LineCutByReadErrorIsNoRecord)
{
	open(open_failing_stream("T  1 0000 0100\r\nT  2 00"));
	ASSERT_EQ(read_record(), 1);
	EXPECT_EQ(test_number, 1);
	EXPECT_EQ(read_record(), 0);
	EXPECT_TRUE(log_read_failed);
	EXPECT_EQ(test_number, 1);
}

// Where the reader stopped: the bytes it took, up to and with the empty
// line or the Ctrl-Z that ended the log, whatever it had read ahead.
struct TakenCase {
	const char *name;
	std::string bytes;
	uint64_t taken;
};

void PrintTo(const TakenCase &c, std::ostream *os)
{
	*os << c.name;
}

class BytesTaken : public testing::TestWithParam<TakenCase> {};

TEST_P(BytesTaken, CountsUpToWhereTheLogEnded)
{
	for (bool rows : {false, true}) {
		log_file = open_stream(GetParam().bytes);
		start_reading();
		if (rows) {
			// The rows' phase, whose fast loop takes the recorder's lines
			// itself; its rows are not looked at.
			print_test_rows();
			output_used = 0;
		} else {
			while (read_record() == 1) {
			}
		}
		EXPECT_EQ(bytes_taken(), GetParam().taken) << (rows ? "by the rows' phase" : "by read_record");
		(void)fclose(log_file);
	}
}

// Lines of the recorder's own layout, 16 bytes each, to fill read blocks.
std::string test_lines(size_t count)
{
	std::string lines;
	for (size_t i = 0; i < count; i++)
		lines += "T  1 0000 0100\r\n";
	return lines;
}

const std::string head = "H a\r\n";
const std::string past_a_block = head + test_lines(log_block_size / 16 + 3);

INSTANTIATE_TEST_SUITE_P(
	Cases, BytesTaken,
	testing::Values(
		TakenCase{"nothing", "", 0}, TakenCase{"to_the_end", head + test_lines(2), 37},
		TakenCase{"last_line_without_its_end", head + "T  1 0000 0100", 19},
		TakenCase{"empty_line_cr_lf", head + "\r\n" + test_lines(2), 7},
		TakenCase{"empty_line_lf", "H a\n\n" + test_lines(2), 5},
		TakenCase{"empty_line_of_carriage_returns", head + "\r\r\n" + test_lines(1), 8},
		TakenCase{"ctrl_z_after_a_line", head + test_lines(1) + "\032" + test_lines(1), 22},
		TakenCase{"ctrl_z_inside_a_line", head + "T  1\032 0000 0100\r\n", 10},
		TakenCase{"ctrl_z_first", "\032" + head, 1},
		TakenCase{"empty_line_past_a_block", past_a_block + "\r\n" + test_lines(5), past_a_block.size() + 2},
		TakenCase{"ctrl_z_past_a_block", past_a_block + "\032" + test_lines(5), past_a_block.size() + 1},
		TakenCase{"end_past_a_block", past_a_block, past_a_block.size()}),
	case_name<TakenCase>);

} // namespace

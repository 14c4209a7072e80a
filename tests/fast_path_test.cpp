// The recorder's lines are decoded in place, and usual rows laid down whole;
// these tests show that both give what the general reader and printers
// give, on the lines and rows they take and on every near miss.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "failing_stream.h"
#include "log.h"
#include "output.h"
#include "platform.h"
#include "report.h"

namespace {

// What read_record returned and left in the record, call after call, up
// to and including its first 0.
std::string records_of(const std::string &bytes, bool in_place)
{
	in_place_decoding = in_place;
	log_file = open_stream(bytes);
	start_reading();
	record_type = 0;
	test_number = test_start = test_end = error_start = error_end = 0;
	std::string records;
	int result = 1;
	while (result == 1) {
		result = read_record();
		records += std::to_string(result) + " " + std::to_string(record_type) + " " +
			   std::to_string(test_number) + " " + std::to_string(test_start) + " " +
			   std::to_string(test_end) + " " + std::to_string(error_start) + " " +
			   std::to_string(error_end) + "\n";
	}
	(void)fclose(log_file);
	in_place_decoding = true;
	return records;
}

const std::string test_line = "T 12 0345 6789";
const std::string short_number_test_line = "T  7 0000 9999";
const std::string error_line = "E 0120 0250";

// Every line that differs from line in one byte: each column replaced by,
// and with, each byte that could change how the line reads.
std::vector<std::string> near_misses(const std::string &line)
{
	// ':' and '?' lie just past '9' with the digits' high half; '/' just
	// before '0'; 0x10, 0x20, 0x70 and 0xb0 are '0' with one bit of its
	// high half flipped, '!' and 0x1f the neighbours of a blank.
	const std::string bytes("\r\n \t+-aT09:?/!@\x1f\x10\x70\xb0\xb9\x1a\xa5", 22);
	std::vector<std::string> lines;
	for (size_t column = 0; column <= line.size(); column++) {
		for (char b : bytes) {
			std::string replaced = line;
			if (column < line.size())
				replaced[column] = b;
			else
				replaced += b;
			lines.push_back(replaced);
			std::string inserted = line;
			inserted.insert(column, 1, b);
			lines.push_back(inserted);
		}
		std::string with_zero = line;
		if (column < line.size())
			with_zero[column] = '\0';
		else
			with_zero += '\0';
		lines.push_back(with_zero);
	}
	return lines;
}

// The lines around the line under test show where the stream went on.
std::string log_with(const std::string &line, const std::string &line_end)
{
	return "H x\r\n" + line + line_end + "T  3 0100 0200\r\nE 0001 0002\nT 99 9999 0000";
}

TEST(InPlace, RecorderLinesAndTheirNearMissesReadAsTheGeneralReaderReadsThem)
{
	for (const std::string &line : {test_line, short_number_test_line, error_line}) {
		std::vector<std::string> lines = near_misses(line);
		lines.push_back(line);
		// Near misses of the line end itself: a CR, then any byte below a
		// line feed or just above it in place of the line feed.
		for (int b = 0; b <= 0x0e; b++)
			if (b != '\n')
				lines.push_back(line + "\r" + static_cast<char>(b));
		lines.push_back(line + std::string(79 - line.size(), 'x'));
		lines.push_back(line + std::string(80 - line.size(), 'x'));
		// Longer than the buffer with a CR in it: cut after 79 characters,
		// CRs not counted, and the rest, the recorder's line among them,
		// read on as the next line.
		lines.push_back(line + "\r" + std::string(80 - line.size(), 'x'));
		lines.push_back(std::string(79, 'x') + "\r" + line);
		lines.push_back("x\r" + std::string(78, 'x') + line);
		for (const std::string &variant : lines)
			for (const char *line_end : {"\r\n", "\n", "\r\r\n", ""}) {
				std::string log = log_with(variant, line_end);
				ASSERT_EQ(records_of(log, true), records_of(log, false))
					<< "line \"" << variant << "\", line end of " << strlen(line_end);
			}
	}
}

// The recorder's lines are the ones decoded in place: they leave the line
// buffer as the header left it. The test line with CR LF is also taken as
// the log's last 16 bytes, the fewest that the longest such line needs.
TEST(InPlace, TakesTheRecorderLines)
{
	for (const std::string &recorder_line : {test_line, short_number_test_line, error_line})
		for (const char *line_end : {"\r\n", "\n"})
			for (const char *after : {"E 0001 0002\r\n", ""}) {
				if (*after == '\0' && (recorder_line == error_line || strlen(line_end) == 1))
					continue;
				log_file = open_stream("H x\r\n" + recorder_line + line_end + after);
				start_reading();
				ASSERT_EQ(read_record(), 1);
				ASSERT_EQ(read_record(), 1);
				EXPECT_STREQ(line, "H x")
					<< "line \"" << recorder_line << "\", line end of " << strlen(line_end)
					<< (*after == '\0' ? ", last in the log" : "");
				(void)fclose(log_file);
			}
}

TEST(InPlace, LinesAcrossTheBlockEndReadAsTheGeneralReaderReadsThem)
{
	for (const std::string &line : {test_line, error_line})
		for (const char *line_end : {"\r\n", "\n"})
			// The line starts shift by shift up to the block's end and past it.
			for (size_t before_end = 0; before_end <= 20; before_end++) {
				std::string log = "H x\r\n";
				while (log.size() + 16 + 20 < log_block_size - before_end)
					log += "T  1 0000 0100\r\n";
				log += "H " + std::string(log_block_size - before_end - log.size() - 3, 'p') + "\n";
				ASSERT_EQ(log.size(), log_block_size - before_end);
				log += line + line_end + "E 0001 0002\r\n";
				ASSERT_EQ(records_of(log, true), records_of(log, false))
					<< "line \"" << line << "\" starting " << before_end
					<< " bytes before the block's end";
			}
}

// The rows that print_test_rows prints for the records of bytes, the usual
// ones laid down whole or not, and the recorder's lines decoded in place or
// not; then the three sums, the error time in hundredths, which no rounding
// hides.
std::string rows_of(const std::string &bytes, bool whole, bool in_place = true)
{
	whole_row_printing = whole;
	in_place_decoding = in_place;
	log_file = open_stream(bytes);
	start_reading();
	output_used = 0;
	total_time = total_errors = total_error_time = 0;
	print_test_rows();
	std::string rows(output_buffer, output_used);
	rows += "sums " + std::to_string(total_time) + " " + std::to_string(total_errors) + " " +
		std::to_string(total_error_time) + "\n";
	output_used = 0;
	(void)fclose(log_file);
	whole_row_printing = true;
	in_place_decoding = true;
	return rows;
}

// Runs of the recorder's error lines, decoded in place, count as the
// general reader counts them, up to any other line, a near miss among
// them, and across the block's end.
TEST(InPlace, RunsOfErrorLinesSumAsTheGeneralReaderSumsThem)
{
	std::vector<std::string> lines = near_misses(error_line);
	lines.push_back(error_line);
	lines.push_back(test_line);
	for (const std::string &variant : lines)
		for (const char *line_end : {"\r\n", "\n"}) {
			std::string log = "E 0001 0003\r\nE 0010 0017\n" + variant + line_end +
					  "E 0100 0200\r\nT  1 0000 0100\r\nE 1000 3000\nT  2 0000 0100\r\n";
			ASSERT_EQ(rows_of(log, true, true), rows_of(log, true, false))
				<< "line \"" << variant << "\", line end of " << strlen(line_end);
		}
	for (const char *line_end : {"\r\n", "\n"})
		// A run of error lines whose times differ, across the block's end
		// at every shift.
		for (size_t before_end = 0; before_end <= 30; before_end++) {
			std::string log = "H " + std::string(log_block_size - before_end - 3, 'p') + "\n";
			for (int e = 1; e <= 5; e++)
				log += "E 0000 000" + std::to_string(e) + line_end;
			log += "T  1 0000 0100\r\n";
			ASSERT_EQ(rows_of(log, true, true), rows_of(log, true, false))
				<< "the run starting " << before_end << " bytes before the block's end";
		}
}

TEST(WholeRows, UsualRowsAndTheirEdgesPrintAsPieceByPiece)
{
	std::string log;
	// Test numbers, times and error counts at and around each edge of the
	// usual row: 0, one, two and three digits, a minute, four and five digits,
	// and below 0.
	for (const char *number : {" 0", " 9", "10", "99", "-1", "-9"})
		for (const char *end :
		     {"0000", "0049", "0050", "0949", "0950", "5949", "5950", "9849", "9850", "9999", "-150"})
			log += std::string("T ") + number + " 0000 " + end + "\r\n";
	for (int errors : {1, 9, 10, 99, 100, 101, 255, 256, 9999, 10000})
		for (const char *length : {"0049", "0050", "0949", "0950", "9850", "9999"}) {
			for (int e = 0; e < errors; e++)
				log += std::string("E 0000 ") + length + "\r\n";
			log += "T  5 0000 0100\r\n";
		}
	log += "E 0150 0000\r\nT  6 0000 0100\r\n";
	// Error times of 255 and 256 s: the edge of the numbers' table.
	for (const char *last : {"5551", "5552"})
		log += std::string("E 0000 9999\r\nE 0000 9999\r\nE 0000 ") + last + "\r\nT  7 0000 0100\r\n";
	EXPECT_EQ(rows_of(log, true), rows_of(log, false));
}

} // namespace

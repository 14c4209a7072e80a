// The recorder's lines are decoded where they lie and usual rows laid down
// whole; these tests hold both to the general reader and the general row,
// on the lines and rows they take, on every near miss, and on random logs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "failing_stream.h"
#include "log.h"
#include "output.h"
#include "platform.h"
#include "recorder.h"
#include "report.h"
#include "row.h"

namespace {

const std::string test_line = "T 12 0345 6789";
const std::string short_number_test_line = "T  7 0000 9999";
const std::string error_line = "E 0120 0250";

// Every line that differs from line in one byte: each column replaced by,
// and with, each byte that could change how the line reads.
std::vector<std::string> near_misses(const std::string &line)
{
	// ':' and '?' lie just past '9' with the digits' high half; '/' just
	// before '0'; 0x10, 0x20, 0x70 and 0xb0 are '0' with one bit of its
	// high half flipped, '!' and 0x1f the neighbours of a blank; 0xc0 to
	// 0xc9 are the digits with both of the high half's upper bits set.
	const std::string bytes("\r\n \t+-aT09:?/!@\x1f\x10\x70\xb0\xb9\x1a\xa5\xc0\xc9\xff", 25);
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

// The recorder's lines and their variants, with each line end after them:
// what the decoders must take or leave.
std::vector<std::string> lines_to_decode()
{
	std::vector<std::string> variants;
	for (const std::string &line : {test_line, short_number_test_line, error_line, std::string("T 00 0000 0000"),
					std::string("T 07 9999 0000"), std::string("E 9999 0000")}) {
		std::vector<std::string> lines = near_misses(line);
		lines.push_back(line);
		// A CR, then any byte below a line feed or just above it in place
		// of the line feed.
		for (int b = 0; b <= 0x0e; b++)
			if (b != '\n')
				lines.push_back(line + "\r" + static_cast<char>(b));
		for (const std::string &variant : lines)
			for (const char *line_end : {"\r\n", "\n", "\r\r\n", ""})
				variants.push_back(variant + line_end);
	}
	return variants;
}

// What a decoder, or read_record, makes of a line: its type, its test
// number, the time from its start to its end, and how many bytes it took.
struct Record {
	int result;
	char type;
	int number, duration;
	uint64_t taken;
	bool operator==(const Record &other) const
	{
		return result == other.result && type == other.type && number == other.number &&
		       duration == other.duration && taken == other.taken;
	}
};

std::ostream &operator<<(std::ostream &os, const Record &r)
{
	return os << r.result << " '" << r.type << "' " << r.number << " " << r.duration << ", " << r.taken << " bytes";
}

// The first record of bytes as read_record reads it, and how many bytes it
// took.
Record general_record(const std::string &bytes)
{
	log_file = open_stream(bytes);
	start_reading();
	test_number = test_start = test_end = error_start = error_end = 0;
	record_type = 0;
	int result = read_record();
	Record record{result, record_type, -1, 0, bytes_taken()};
	if (record_type == 'T') {
		record.number = test_number;
		record.duration = test_end - test_start;
	} else if (record_type == 'E') {
		record.duration = error_end - error_start;
	}
	(void)fclose(log_file);
	return record;
}

// The same as the decoders read it, or a result of 0 where neither takes
// the line.
Record decoded_record(const std::string &bytes)
{
	std::vector<unsigned char> room(bytes.begin(), bytes.end());
	room.resize(std::max(room.size(), size_t{recorder_line_room}), 'x');
	int number = -1, duration = 0, length;
	if ((length = recorder_test_line(room.data(), &number, &duration)) != 0)
		return {1, 'T', number, duration, static_cast<uint64_t>(length)};
	if ((length = recorder_error_line(room.data(), &duration)) != 0)
		return {1, 'E', -1, duration, static_cast<uint64_t>(length)};
	return {0, 0, -1, 0, 0};
}

TEST(Decoders, TakeLinesAsTheGeneralReaderReadsThem)
{
	for (const std::string &line : lines_to_decode()) {
		Record decoded = decoded_record(line + "T  3 0100 0200\r\n");
		if (decoded.result == 1) {
			ASSERT_EQ(decoded, general_record(line + "T  3 0100 0200\r\n")) << '"' << line << '"';
		}
	}
}

// The decoders take the lines that their comment names, and no others:
// "T nn ssss eeee" and "E ssss eeee", all digits but for a blank before a
// one-digit number, then CR LF or LF.
TEST(Decoders, TakeTheRecorderLinesAndNoOthers)
{
	const std::regex recorder_line("T [ 0-9][0-9] [0-9]{4} [0-9]{4}\r?\n.*|E [0-9]{4} [0-9]{4}\r?\n.*",
				       std::regex::extended);
	int taken = 0;
	for (const std::string &line : lines_to_decode()) {
		std::string bytes = line + "T  3 0100 0200\r\n";
		bool shaped = std::regex_match(bytes.begin(), bytes.end(), recorder_line);
		ASSERT_EQ(decoded_record(bytes).result, shaped ? 1 : 0) << '"' << line << '"';
		taken += shaped;
	}
	EXPECT_GT(taken, 100);
}

// The bytes and sums that the rows' phase makes of the records of bytes:
// by the fast paths and the general ones where fast, by read_record and
// piece by piece alone where not. The error time's sum is in hundredths,
// which no rounding hides, and the count of bytes taken says where each
// way stopped.
std::string rows_of(const std::string &bytes, bool fast)
{
	log_file = open_stream(bytes);
	start_reading();
	output_used = 0;
	total_time = total_errors = total_error_time = 0;
	std::string rows;
	if (fast)
		print_test_rows();
	else
		print_test_rows_by_record();
	// A report longer than the buffer went out through stdout, as the
	// program writes it; the tests keep theirs short enough.
	rows.assign(output_buffer, output_used);
	rows += "sums " + std::to_string(total_time) + " " + std::to_string(total_errors) + " " +
		std::to_string(total_error_time) + ", " + std::to_string(bytes_taken()) + " bytes taken\n";
	output_used = 0;
	(void)fclose(log_file);
	return rows;
}

// Every variant among the lines around it: the lines after it show where
// the stream went on.
TEST(FastRows, NearMissesGiveTheGeneralRows)
{
	for (const std::string &line : lines_to_decode()) {
		std::string log = "E 0001 0003\r\nE 0010 0017\n" + line +
				  "E 0100 0200\r\nT  1 0000 0100\r\nE 1000 3000\nT  2 0000 0100\r\nT 99 9999 0000";
		ASSERT_EQ(rows_of(log, true), rows_of(log, false)) << '"' << line << '"';
	}
}

// Lines and runs of error lines across the block's end at every shift.
TEST(FastRows, LinesAcrossTheBlockEndGiveTheGeneralRows)
{
	for (const char *line_end : {"\r\n", "\n"})
		for (size_t before_end = 0; before_end <= 40; before_end++) {
			std::string log = "H " + std::string(log_block_size - before_end - 3, 'p') + "\n";
			for (int e = 1; e <= 3; e++)
				log += "E 0000 000" + std::to_string(e) + line_end;
			log += std::string("T  1 0000 0100") + line_end + "T 12 0345 6789" + line_end;
			ASSERT_EQ(rows_of(log, true), rows_of(log, false))
				<< before_end << " bytes before the block's end";
		}
}

// Test numbers, times and error counts at and around each edge of the
// usual row: 0, one, two and three digits, a minute, the numbers' table's
// end, and below 0.
TEST(FastRows, EdgesOfTheUsualRowGiveTheGeneralRows)
{
	std::string log;
	for (const char *number : {" 0", " 9", "10", "99", "-1", "-9", "00", "07"})
		for (const char *end : {"0000", "0049", "0050", "0949", "0950", "5949", "5950", "9849", "9850", "9999",
					"-049", "-050", "-051", "-149", "-150"})
			log += std::string("T ") + number + " 0000 " + end + "\r\n";
	for (const char *start : {"0049", "0050", "0051", "0149", "0150", "9999"})
		log += std::string("T  4 ") + start + " 0000\r\n";
	for (int errors : {1, 9, 10, 99, 100, 101, 255, 256, 9999, 10000})
		for (const char *length : {"0049", "0050", "0949", "0950", "9850", "9999"}) {
			for (int e = 0; e < errors; e++)
				log += std::string("E 0000 ") + length + "\r\n";
			log += "T  5 0000 0100\r\n";
		}
	log += "E 0150 0000\r\nT  6 0000 0100\r\nE 0049 0000\r\nE 0051 0000\r\nT  6 0000 0100\r\n";
	// Error times of 255 and 256 s: the edge of the numbers' table.
	for (const char *last : {"5549", "5550", "5551", "5552"})
		log += std::string("E 0000 9999\r\nE 0000 9999\r\nE 0000 ") + last + "\r\nT  7 0000 0100\r\n";
	EXPECT_EQ(rows_of(log, true), rows_of(log, false));
}

// Reports longer than their buffer: the fast rows stop where the buffer
// is full and go on once it has gone out, with the buffer's end falling at
// each place in a row, or just past one, for some row.
TEST(FastRows, ReportsLongerThanTheBufferGiveTheGeneralReport)
{
	std::string log = "H long\r\n";
	for (int t = 0; t < 2 * static_cast<int>(output_block_size) / usual_row_length + 10; t++) {
		char line[32];
		(void)snprintf(line, sizeof line, "T %2d 0000 %04d\r\n", t % 100, 1000 + t % 9000);
		log += (t % 3 == 0 ? "E 0000 0100\r\n" : "") + std::string(line);
	}
	for (size_t before = 0; before <= usual_row_length; before++) {
		std::string reports[2];
		for (bool fast : {true, false}) {
			// The report goes to a stream in memory, which glibc lets
			// stdout be for the test; stdout is given back after it.
			char *bytes = nullptr;
			size_t size = 0;
			FILE *standard_output = stdout;
			stdout = open_memstream(&bytes, &size);
			ASSERT_NE(stdout, nullptr);
			log_file = open_stream(log);
			start_reading();
			output_failed = false;
			total_time = total_errors = total_error_time = 0;
			ASSERT_EQ(read_record(), 1);
			// Bytes before the rows, as the heading is.
			memset(output_buffer, '-', before);
			output_used = before;
			if (fast)
				print_test_rows();
			else
				print_test_rows_by_record();
			flush_output();
			(void)fclose(log_file);
			ASSERT_EQ(fclose(stdout), 0);
			stdout = standard_output;
			reports[fast].assign(bytes, size);
			free(bytes);
			reports[fast] += std::to_string(total_time) + " " + std::to_string(total_errors);
		}
		ASSERT_GT(reports[true].size(), 2 * output_block_size);
		ASSERT_EQ(reports[true], reports[false]) << before << " bytes before the rows";
	}
}

// Random logs of recorder lines, some of them changed in a byte, some
// lines of other kinds, in CR LF and LF.
TEST(FastRows, RandomLogsGiveTheGeneralRows)
{
	std::mt19937 random(20270103);
	auto below = [&random](unsigned bound) {
		return std::uniform_int_distribution<unsigned>(0, bound - 1)(random);
	};
	const char changes[] = {'\r', '\n', ' ', '-', '+', 'x', '0', '9', ':', '/', '\x1a', '\0'};
	for (int round = 0; round < 300; round++) {
		std::string log;
		while (log.size() < 3000) {
			char line[32];
			if (below(3) == 0)
				(void)snprintf(line, sizeof line, "T %2u %04u %04u", below(120), below(10000),
					       below(10000));
			else
				(void)snprintf(line, sizeof line, "E %04u %04u", below(10000), below(10000));
			std::string text = line;
			if (below(20) == 0)
				text[below(static_cast<unsigned>(text.size()))] = changes[below(sizeof changes)];
			if (below(50) == 0)
				text = "H other";
			log += text + (below(2) == 0 ? "\r\n" : "\n");
		}
		ASSERT_EQ(rows_of(log, true), rows_of(log, false)) << "round " << round;
	}
}

// A usual row laid down whole against the same row piece by piece, over
// each figure's whole range.
TEST(UsualRow, IsTheRowPieceByPiece)
{
	auto both = [](int number, int seconds, int errors, int error_seconds) {
		output_used = 0;
		print_usual_row(number, seconds, errors, error_seconds);
		std::string whole(output_buffer, output_used);
		output_used = 0;
		print_any_row(number, seconds, errors, error_seconds);
		std::string pieces(output_buffer, output_used);
		output_used = 0;
		EXPECT_EQ(whole, pieces) << number << " " << seconds << " " << errors << " " << error_seconds;
	};
	for (int n = 0; n < 100; n++)
		both(n, 12, 3, 4);
	for (int s = 0; s < number_table_size; s++) {
		both(7, s, 0, 0);
		both(42, 0, s, 0);
		both(99, 59, 1, s);
	}
}

} // namespace

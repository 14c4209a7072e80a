// The page's count of a report's lines, built here for the host: the
// lanes that count 16 bytes at a time give the count that a byte at a
// time gives of the line feeds that end the lines, however the writes cut
// the report.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "in_blocks.h"
#include "lines.h"

namespace {

uint64_t lines_of(const std::string &bytes, const std::vector<size_t> &cuts)
{
	start_line_count();
	in_blocks(bytes, cuts, count_lines);
	return lines_so_far();
}

uint64_t lines_byte_by_byte(const std::string &bytes)
{
	uint64_t lines = 0;
	for (char c : bytes)
		lines += c == '\n';
	return lines;
}

TEST(ReportLines, TheLinesOfSmallReports)
{
	struct Case {
		std::string bytes;
		uint64_t lines;
	};
	const Case cases[] = {
		{"", 0},
		{"\r\n", 1},
		{"\n\r", 1},
		{"a\rb\nc\r\r\n\n", 3},
		{std::string(15, ' ') + "\r\n", 1},
		{std::string(16, ' ') + "\r\n", 1},
		{std::string(17, '\r') + "\n", 1},
	};
	for (const Case &c : cases)
		for (size_t cut = 0; cut <= c.bytes.size(); cut++)
			EXPECT_EQ(lines_of(c.bytes, {cut}), c.lines) << '"' << c.bytes << "\" cut at " << cut;
}

// Long enough that a lane counts past 255 before the total takes it.
TEST(ReportLines, CountsOfFuzzedReportsAreThoseOfAByteAtATime)
{
	std::mt19937 random(20270103);
	const char alphabet[] = {'\r', '\n', ' ', '|', '\xf5'};
	for (int round = 0; round < 200; round++) {
		std::string bytes(std::uniform_int_distribution<size_t>(0, 70000)(random), ' ');
		for (char &b : bytes)
			b = alphabet[std::uniform_int_distribution<size_t>(0, round % 2 == 0 ? 1 : 4)(random)];
		std::vector<size_t> cuts(8);
		for (size_t &cut : cuts)
			cut = std::uniform_int_distribution<size_t>(0, 20000)(random);
		EXPECT_EQ(lines_of(bytes, cuts), lines_byte_by_byte(bytes)) << "round " << round;
	}
	// Every lane a line end, as many rounds as a count can take and more.
	std::string all_ends;
	for (int i = 0; i < 16 * 300; i++)
		all_ends += "\r\n";
	EXPECT_EQ(lines_of(all_ends, {}), uint64_t{16} * 300);
}

} // namespace

// A log that fails to read part way: the rows read before the failure are
// printed, the totals are not, and the status is 255.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "failing_stream.h"
#include "log.h"
#include "output.h"
#include "report.h"
#include "report_text.h"

namespace {

std::string read_file(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream content;
	content << file.rdbuf();
	return content.str();
}

// Runs the phases after the heading on a log that fails after bytes, in a
// child process, with the report going to a file; returns the report.
std::string rows_then_failure(const std::string &bytes)
{
	std::string path = (std::filesystem::temp_directory_path() / "tolvaner-read-failure-XXXXXX").string();
	int fd = mkstemp(path.data());
	EXPECT_GE(fd, 0);
	close(fd);
	EXPECT_EXIT(
		{
			if (freopen(path.c_str(), "wb", stdout) == nullptr)
				_exit(2);
			log_file = open_failing_stream(bytes);
			start_reading();
			read_record();
			print_test_rows();
			print_totals();
			end_program(0);
		},
		testing::ExitedWithCode(255), "^$");
	std::string report = read_file(path);
	std::filesystem::remove(path);
	return report;
}

TEST(ReadFailure, RowsBeforeTheFailureArePrintedWithoutTotals)
{
	EXPECT_EQ(rows_then_failure("H\r\nT  1 0000 0100\r\nT  2 0000 0200\r\nT  3 00"),
		  one_second_row + " 2|" + marked(2) + "    2    0    0\r\n");
}

TEST(ReadFailure, FailureAtALineEndStillLosesTheTotals)
{
	EXPECT_EQ(rows_then_failure("H\r\nT  1 0000 0100\r\n"), one_second_row);
}

TEST(ReadFailure, FailureInTheHeaderRecordIsNoHeader)
{
	log_file = open_failing_stream("H Run");
	start_reading();
	record_type = 0;
	EXPECT_EQ(read_record(), 0);
	EXPECT_EQ(record_type, 0);
	fclose(log_file);
}

} // namespace

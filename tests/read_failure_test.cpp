// A log that fails to read part way: the rows read before the failure are
// printed, the totals are not, and the status is 255.
#include <gtest/gtest.h>
#include <sys/wait.h>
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
#include "run_program.h"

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
	(void)fclose(log_file);
}

struct Result {
	std::string out;
	int status;
};

// Runs the built program on log, named h.exp, with its reads failing after
// fail_after bytes of it.
Result run_failing_reads(const std::string &log, size_t fail_after)
{
	std::filesystem::path folder = std::filesystem::temp_directory_path() / "tolvaner-fail-reads-XXXXXX";
	std::string name = folder.string();
	EXPECT_NE(mkdtemp(name.data()), nullptr);
	folder = name;
	std::ofstream(folder / "h.exp", std::ios::binary) << log;
	pid_t child = fork();
	if (child == 0) {
		if (chdir(name.c_str()) != 0 || freopen("out", "wb", stdout) == nullptr)
			_exit(2);
		setenv("LD_PRELOAD", TOLVANER_FAIL_READS, 1);
		setenv("TOLVANER_FAIL_AFTER", std::to_string(fail_after).c_str(), 1);
		// A program built with AddressSanitizer wants its runtime loaded first.
		setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
		// A program that never ends, as one that reads on after a failure
		// might, is stopped.
		alarm(60);
		execl(TOLVANER_BUILT_PROGRAM, "tolvaner", "h", static_cast<char *>(nullptr));
		_exit(127);
	}
	int wait_status = 0;
	waitpid(child, &wait_status, 0);
	Result result{read_file((folder / "out").string()), WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1};
	std::filesystem::remove_all(folder);
	return result;
}

// The whole program on a log whose reads fail inside its header record,
// before the header's line has ended: no heading, nothing printed, 255.
// The same log read to its end shows that the failure is what ends it.
TEST(ReadFailure, ProgramEndsWith255AndPrintsNothingWhenTheHeaderCannotBeRead)
{
	if (under_launcher())
		GTEST_SKIP() << "the failing reads are put into the Linux build";
	const std::string log = "H Run 3\r\nT  1 0000 0100\r\n";
	for (size_t fail_after : {size_t{0}, size_t{1}, size_t{5}, size_t{8}}) {
		Result run = run_failing_reads(log, fail_after);
		EXPECT_EQ(run.status, 255) << "reads failing after " << fail_after << " bytes";
		EXPECT_EQ(run.out, "") << "reads failing after " << fail_after << " bytes";
	}
	Result whole = run_failing_reads(log, log.size() + 1);
	EXPECT_EQ(whole.status, 0);
	EXPECT_NE(whole.out.find(one_second_row), std::string::npos);
}

} // namespace

// Standard output that takes every write and fails only when it is closed,
// as NFS, a FUSE file system or a disk quota may report a lost write: the
// report has not been stored, and the program must end with 255.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "output.h"

namespace {

ssize_t take_bytes(void *, const char *, size_t size)
{
	return static_cast<ssize_t>(size);
}

int close_with(void *cookie)
{
	return *static_cast<int *>(cookie);
}

// Ends the program, as the report's last phase does, with status 0 asked
// for, its output a stream whose close gives close_result.
[[noreturn]] void end_with_output_closing(int close_result)
{
	static int result;
	result = close_result;
	cookie_io_functions_t functions = {nullptr, take_bytes, nullptr, close_with};
	FILE *output = fopencookie(&result, "w", functions);
	if (output == nullptr)
		_exit(2);
	stdout = output;
	output_used = 0;
	output_failed = false;
	print_text("a report\n");
	end_program(0);
}

TEST(CloseFailure, OutputThatFailsToCloseEndsWith255)
{
	EXPECT_EXIT(end_with_output_closing(-1), testing::ExitedWithCode(255), "^$");
	EXPECT_EXIT(end_with_output_closing(0), testing::ExitedWithCode(0), "^$");
}

} // namespace

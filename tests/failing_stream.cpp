/*
 * Serves a string as a stdio stream through fopencookie; each stream owns a heap copy of the bytes
 * and its read position, freed by fclose.
 */
#include "failing_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

struct Source {
	std::string bytes;
	size_t position = 0;
	bool fails = false;
};

ssize_t read_source(void *cookie, char *buffer, size_t size)
{
	auto *source = static_cast<Source *>(cookie);
	size_t left = source->bytes.size() - source->position;
	// The error waits until every byte is handed out: 10 bytes come as 7, then 3, then -1. When
	// fails is false, the count below is 0 instead, which stdio takes as end of file.
	if (left == 0 && source->fails) {
		errno = EIO;
		return -1;
	}
	// A few bytes a call, so that the failure comes after several reads.
	size_t count = std::min({size, left, size_t{7}});
	memcpy(buffer, source->bytes.data() + source->position, count);
	source->position += count;
	return static_cast<ssize_t>(count);
}

int close_source(void *cookie)
{
	delete static_cast<Source *>(cookie);
	return 0;
}

FILE *open_source(const std::string &bytes, bool fails)
{
	cookie_io_functions_t functions = {read_source, nullptr, nullptr, close_source};
	return fopencookie(new Source{bytes, 0, fails}, "r", functions);
}

} // namespace

FILE *open_failing_stream(const std::string &bytes)
{
	return open_source(bytes, true);
}

FILE *open_stream(const std::string &bytes)
{
	return open_source(bytes, false);
}

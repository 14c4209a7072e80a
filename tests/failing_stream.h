// A stream that yields some bytes and then fails, as a disk or a network
// file system can part way through a file.
#ifndef TOLVANER_FAILING_STREAM_H
#define TOLVANER_FAILING_STREAM_H

#include <cstdio>
#include <string>

// Opens a stream that reads bytes, a few at a time, and then reports a
// read error. It frees itself when closed.
FILE *open_failing_stream(const std::string &bytes);

// Opens a stream that reads bytes and then ends.
FILE *open_stream(const std::string &bytes);

#endif

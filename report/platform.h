// The one difference between systems. The program does its own text
// translation everywhere: it drops carriage returns and stops at Ctrl-Z on
// input, and writes CR LF on output. On Windows the C library would do the
// same again in text mode, doubling the CRs, so there the log and standard
// output are binary streams and the program's rules are the only ones.
#ifndef TOLVANER_PLATFORM_H
#define TOLVANER_PLATFORM_H

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

constexpr const char *log_open_mode = "rb";

inline void use_binary_output()
{
	(void)_setmode(_fileno(stdout), _O_BINARY);
}
#else
constexpr const char *log_open_mode = "r";

inline void use_binary_output() {}
#endif

#endif
